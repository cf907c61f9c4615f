#pragma once
// JSON forms of the math types, for scene and asset files. Readers never throw: they return
// false and set error to what was expected, leaving the output untouched.
//
// Contents: FromJson / ToJson for Vector2, Vector3, Vector4, Quaternion, Color, AnimationCurve.
//
// Forms read:
//   Vector2/3/4     [x, y] / [x, y, z] / [x, y, z, w]       exactly that many numbers
//   Quaternion      [x, y, z, w] (normalised on read; zero length refused)
//                   or {"euler": [x, y, z]} in degrees (see Quaternion::Euler)
//   Color           [r, g, b] or [r, g, b, a] with components 0..1 (alpha 1 when absent),
//                   or "#RRGGBB" / "#RRGGBBAA"
//   AnimationCurve  {"keys": [key, ...]} or [key, ...] directly, each key [time, value] or
//                   [time, value, inTangent, outTangent]; keys are sorted by time on read.
//                   A tangent may be the string "inf" or "-inf" (a step, which JSON numbers
//                   cannot express).
// Numbers must be finite and within float range. ToJson writes the array forms ([r, g, b, a]
// for colours, {"keys": [[time, value, inTangent, outTangent], ...]} for curves), each float as
// its shortest decimal form, so reading the output gives back the same floats.
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/math/Vector2Int.h"

#include <nlohmann/json.hpp>

#include <string>

namespace Engine {

bool FromJson(const nlohmann::json& json, Vector2& out, std::string& error);
bool FromJson(const nlohmann::json& json, Vector2Int& out, std::string& error);
bool FromJson(const nlohmann::json& json, Vector3& out, std::string& error);
bool FromJson(const nlohmann::json& json, Vector4& out, std::string& error);
bool FromJson(const nlohmann::json& json, Quaternion& out, std::string& error);
bool FromJson(const nlohmann::json& json, Color& out, std::string& error);
bool FromJson(const nlohmann::json& json, AnimationCurve& out, std::string& error);

nlohmann::json ToJson(const Vector2& v);
nlohmann::json ToJson(const Vector2Int& v);
nlohmann::json ToJson(const Vector3& v);
nlohmann::json ToJson(const Vector4& v);
nlohmann::json ToJson(const Quaternion& q);
nlohmann::json ToJson(const Color& c);
nlohmann::json ToJson(const AnimationCurve& curve);

// One float: a finite number within float range. Shared by the readers above.
bool FloatFromJson(const nlohmann::json& json, float& out);
// A float as a JSON number holding its shortest decimal form (0.1f is written 0.1).
nlohmann::json FloatToJson(float f);

}  // namespace Engine
