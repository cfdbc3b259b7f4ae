// The general type conversion used by bindings, persistent listeners and scene data.
#pragma once

#include "engine/reflect/Type.h"
#include "engine/reflect/Value.h"

namespace engine::reflect {

/// Converts `value` (declared as `from`; nullptr: its runtime type) to `to`:
///  1. unchanged when `to` accepts `from` or the value's runtime type;
///  2. between basic types (bool, char, numbers, text): invariant text, "True"/"False", numbers to
///     integers rounded half to even, range-checked; NaN, infinities and out-of-range values fail;
///  3. a scene object to a component type: its component of that simple type name (none when absent);
///  4. otherwise through JSON: the value's JSON form read back as `to`.
/// Any failure logs "Unable to convert {from} to {to}" as an error (with `logContext`) and throws
/// ConversionError with that text.
Value Convert(const Value& value, const Type* from, const Type* to, const Object* logContext = nullptr);

/// The same without the log line and the exception: nullopt on failure.
std::optional<Value> TryConvert(const Value& value, const Type* from, const Type* to);

/// Converts a field of one plain type (see Member::assign) into a field of another in place.
using FieldConversion = void (*)(void* to, const void* from);
/// The conversion between two plain field types for pairs where Convert can never fail and gives exactly
/// this (the same type included); nullptr for every other pair, which then takes Convert.
FieldConversion FindFieldConversion(const Type* from, const Type* to);

} // namespace engine::reflect
