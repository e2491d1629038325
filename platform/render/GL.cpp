/*
 * Holds the table of GL function pointers, filled by Load and emptied by Unload, plus a few
 * helpers for vertex arrays and fences. A successful Load also raises the context serial, by which
 * owners of GL names can tell that theirs belong to an earlier context.
 */
#include "platform/render/GL.h"

#include <string>

#include "platform/core/Log.h"

namespace gl {
#define BACKSPIN_GL_DEFINE(type, name) type name = nullptr;
BACKSPIN_GL_FUNCTIONS(BACKSPIN_GL_DEFINE)
BACKSPIN_GL_OPTIONAL_FUNCTIONS(BACKSPIN_GL_DEFINE)
#undef BACKSPIN_GL_DEFINE

namespace {
bool loaded = false;
std::uint64_t contextSerial = 0;
}  // namespace

bool Load(void* (*getProc)(const char*)) {
  // The loop of lookups goes on after a failure, so one run logs each required function that is
  // missing.
  bool ok = true;
#define BACKSPIN_GL_LOAD(type, name)                                \
  name = reinterpret_cast<type>(getProc("gl" #name));               \
  if (!name) {                                                      \
    Log::Error(std::string("OpenGL function missing: gl") + #name); \
    ok = false;                                                     \
  }
  BACKSPIN_GL_FUNCTIONS(BACKSPIN_GL_LOAD)
#undef BACKSPIN_GL_LOAD
#ifndef __EMSCRIPTEN__
#define BACKSPIN_GL_LOAD_OPTIONAL(type, name) name = reinterpret_cast<type>(getProc("gl" #name));
  BACKSPIN_GL_OPTIONAL_FUNCTIONS(BACKSPIN_GL_LOAD_OPTIONAL)
#undef BACKSPIN_GL_LOAD_OPTIONAL
#endif
  loaded = ok;
  if (ok) ++contextSerial;
  return ok;
}

bool Loaded() { return loaded; }
std::uint64_t ContextSerial() { return contextSerial; }

void MakeVertexArray(unsigned& vao, unsigned& vbo, unsigned& ibo) {
  GenVertexArrays(1, &vao);
  GenBuffers(1, &vbo);
  GenBuffers(1, &ibo);
  // The vertex array comes first because the index buffer binding is recorded in whichever array
  // is bound.
  BindVertexArray(vao);
  BindBuffer(GL_ARRAY_BUFFER, vbo);
  BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
}

void SetAttributes(std::size_t stride, std::initializer_list<Attribute> attributes) {
  for (const Attribute& a : attributes) {
    EnableVertexAttribArray(a.index);
    VertexAttribPointer(a.index, a.size, a.type, a.normalized ? GL_TRUE : GL_FALSE, static_cast<GLsizei>(stride),
                        reinterpret_cast<const void*>(a.offset));
  }
}

bool TakeFence(void*& fence) {
  if (!fence) return true;
  auto sync = static_cast<GLsync>(fence);
  // A timeout of 0 only asks for the state. An unfinished fence is deleted as well, so after false
  // the caller has to use new storage rather than ask again.
  const GLenum state = ClientWaitSync(sync, 0, 0);
  DeleteSync(sync);
  fence = nullptr;
  return state == GL_ALREADY_SIGNALED || state == GL_CONDITION_SATISFIED;
}

void Unload() {
#define BACKSPIN_GL_CLEAR(type, name) name = nullptr;
  BACKSPIN_GL_FUNCTIONS(BACKSPIN_GL_CLEAR)
  BACKSPIN_GL_OPTIONAL_FUNCTIONS(BACKSPIN_GL_CLEAR)
#undef BACKSPIN_GL_CLEAR
  loaded = false;
}
}  // namespace gl
