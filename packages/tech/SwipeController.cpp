/*
 * Turns the pointer's vertical position into start, move and end reports for the ISwipeController
 * found on the same object. Update runs the drag as two states held in m_IsMoving, with m_LastPos
 * as the reference for the next step. GetPos supplies the readings in the space chosen by
 * m_PositionType.
 */
#include "packages/tech/SwipeController.h"

#include <string>

#include "packages/tech/ISwipeController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"

// The receiver is a component of the copy's own object: found again there.
SwipeController::SwipeController(const SwipeController& other)
    : InputController(other), m_Sensitivity(other.m_Sensitivity) {}

void SwipeController::Awake() {
  InputController::Awake();
  m_SwipeController = gameObject()->GetComponent<ISwipeController>();
  m_IsMoving = false;
  m_LastPos = 0.0f;
  m_Pos = 0.0f;
}

ISwipeController* SwipeController::Receiver() {
  // The receiver may have been added after this component.
  if (!m_SwipeController) m_SwipeController = gameObject()->GetComponent<ISwipeController>();
  return m_SwipeController;
}

void SwipeController::GetPos(float& pos) const {
  const Vector3 p = Input::mousePosition();
  switch (m_PositionType) {
    case PositionType::SCREEN:
      pos = p.y;
      return;
    case PositionType::SCREEN_PERCENT: {
      const int h = Screen::height();
      // A height of 0 gives 0 instead of a division by zero; with a height of 800, a pointer at y
      // = 200 reads 0.25.
      pos = h > 0 ? p.y / static_cast<float>(h) : 0.0f;
      return;
    }
    case PositionType::WORLD: {
      m_PosBuffer = Vector3(p.y, 0.0f, GetDepth());
      const Camera* cam = m_Camera.get();
      pos = cam ? cam->ScreenToWorldPoint(m_PosBuffer).y : 0.0f;
      return;
    }
  }
  pos = p.y;
}

void SwipeController::Update() {
  ISwipeController* receiver = Receiver();
  if (!receiver) return;
  // With no press starting and no drag under way nothing below can happen:
  // skip the widget hit test.
  if (!m_IsMoving && !Input::GetMouseButtonDown(0)) return;
  const Vector3 mouse = Input::mousePosition();
  const bool overWidget = EventSystem::IsPointerOverAnyWidget({mouse.x, mouse.y});
  if (!overWidget && Time::timeScale() != 0.0f) {
    if (Input::GetMouseButtonDown(0)) {
      m_IsMoving = true;
      GetPos(m_LastPos);
      receiver->OnStartMove(m_LastPos);
    }
    // Runs in the press frame too, straight after OnStartMove. A move from 10 to 14 at sensitivity
    // 0.5 is reported as 2.
    if (m_IsMoving) {
      GetPos(m_Pos);
      receiver->OnMove((m_Pos - m_LastPos) * m_Sensitivity);
      m_LastPos = m_Pos;
    }
    // The release frame sends its last OnMove first; OnEndMove then gets a position, not a step,
    // and no sensitivity is applied.
    if (Input::GetMouseButtonUp(0) && m_IsMoving) {
      m_IsMoving = false;
      GetPos(m_Pos);
      receiver->OnEndMove(m_Pos);
      Log::Info("swipe end " + std::to_string(m_Pos));
    }
  } else if (m_IsMoving) {
    // A drag cut off here gets no final OnMove, and only a new press can start another.
    GetPos(m_Pos);
    receiver->OnEndMove(m_Pos);
    m_IsMoving = false;
  }
}
