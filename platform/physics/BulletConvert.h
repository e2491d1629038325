#pragma once
// Conversions between the engine's math types and Bullet's (physics sources only).
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

#include "platform/math/Math.h"

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Vector3 ToVec(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline Quaternion ToQuat(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
