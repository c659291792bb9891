// Reading the game's JSON tables: find the file on the search path, read it whole, parse it.
// The asset checks read every table through parseObject too, so they see it as the game does.
// Every failure is one log line naming the file; callers then use their safe defaults.
#pragma once
#include <optional>
#include <string>

#include <picojson.h>

namespace jsonfile {

// Parses JSON text into `out`; the reason when it is not JSON, empty on success. Never throws:
// picojson throws for a number beyond the double range (1e999), which counts as damage here.
std::string parse(const std::string& text, picojson::value& out);

// The root object of the named table, or nullopt (after one log line) when the file is missing,
// unreadable, not JSON or not an object.
std::optional<picojson::object> loadObject(const std::string& fileName);

// The root object of JSON text, as loadObject reads it; nullopt when the text is not JSON or not
// an object, with the reason in `error` ("is not valid JSON (...)", "is not a JSON object").
std::optional<picojson::object> parseObject(const std::string& text, std::string& error);

// The member `key` of obj when it is an object / array / string / number; null otherwise.
const picojson::object* objectMember(const picojson::object& obj, const std::string& key);
const picojson::array* arrayMember(const picojson::object& obj, const std::string& key);

// A JSON number truncated toward zero, clamped to the int range; nullopt for a non-number.
std::optional<int> toInt(const picojson::value& v);

}  // namespace jsonfile
