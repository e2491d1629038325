#pragma once
#include <functional>

#include "packages/tech/SingletonMB.h"
#include "platform/core/Event.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"

// A screen panel: the scene's single instance of T that fades its group in and
// out. Input is off for the whole of every fade and comes back only when a fade
// to visible completes.
template <typename T>
class View : public SingletonMB<T> {
 public:
  using StateEvent = std::function<void()>;

  Event<> OnHide;
  Event<> OnShow;
  Event<> OnTransitionFinished;

  float m_FadeInDuration = 0.3f;
  float m_FadeOutDuration = 0.3f;
  Ref<CanvasGroup> m_Group;

  void Awake() override { Init(); }

  // Hidden at once, no event. Screens that start visible override this.
  virtual void Init() {
    m_Visible = false;
    if (CanvasGroup* g = m_Group.get()) {
      g->alpha = 0.0f;
      g->interactable = false;
      g->blocksRaycasts = false;
    }
  }

  virtual void Show() {
    Transition(true);
    OnShow.Invoke();
  }

  virtual void Hide() {
    if (m_Visible) Transition(false);
    OnHide.Invoke();
  }

  void Update() override {
    if (!m_InTransition) return;
    float t = (Time::time() - m_StartTime) / m_Duration;
    CanvasGroup* g = m_Group.get();
    if (t < 1.0f) {  // false for NaN and infinity: a zero duration ends now
      if (g) g->alpha = m_Visible ? t : 1.0f - t;
      return;
    }
    m_InTransition = false;
    if (g) {
      g->alpha = m_Visible ? 1.0f : 0.0f;
      g->interactable = m_Visible;
      g->blocksRaycasts = m_Visible;
    }
    OnTransitionFinished.Invoke();
  }

  bool visible() const { return m_Visible; }
  bool inTransition() const { return m_InTransition; }

 protected:
  View() = default;
  View(const View& other)
      : SingletonMB<T>(other),
        m_FadeInDuration(other.m_FadeInDuration),
        m_FadeOutDuration(other.m_FadeOutDuration),
        m_Group(other.m_Group) {}

  void Transition(bool visible) {
    m_Visible = visible;
    m_StartTime = Time::time();
    m_InTransition = true;
    m_Duration = visible ? m_FadeInDuration : m_FadeOutDuration;
    if (CanvasGroup* g = m_Group.get()) {
      g->interactable = false;
      g->blocksRaycasts = false;
    }
  }

  bool m_Visible = false;
  float m_StartTime = 0.0f;
  float m_Duration = 0.0f;
  bool m_InTransition = false;
};
