/*
 * Turns a named JSON file into a root object and lets callers pick typed values out of it without
 * exceptions. The loader resolves the name, reads the text and hands it to the same parsing step
 * that takes bare text, where picojson's exceptions become reason strings. Those reasons are
 * worded to follow the file name in the log line.
 */
#include "data/JsonFile.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace jsonfile {

std::string parse(const std::string& text, picojson::value& out) {
    try {
        return picojson::parse(out, text);
    } catch (const std::overflow_error&) {
        // picojson may have filled part of `out` before it threw; resetting to null keeps a
        // half-read tree from the caller.
        out = picojson::value();
        return "a number is beyond the range of a double";
    } catch (const std::exception& e) {
        out = picojson::value();
        return std::string("unreadable: ") + e.what();
    }
}

std::optional<picojson::object> loadObject(const std::string& fileName) {
    auto& files = ember::FileUtils::shared();
    const std::string path = files.fullPathForFilename(fileName);
    if (path.empty()) {
        ember::logFormat("data: %s not found, using defaults", fileName.c_str());
        return std::nullopt;
    }
    const auto text = files.readFile(path);
    if (!text) {
        ember::logFormat("data: %s cannot be read, using defaults", fileName.c_str());
        return std::nullopt;
    }
    std::string error;
    auto root = parseObject(*text, error);
    if (!root) ember::logFormat("data: %s %s, using defaults", fileName.c_str(), error.c_str());
    return root;
}

std::optional<picojson::object> parseObject(const std::string& text, std::string& error) {
    picojson::value root;
    const std::string err = parse(text, root);
    if (!err.empty()) {
        error = "is not valid JSON (" + err + ")";
        return std::nullopt;
    }
    if (!root.is<picojson::object>()) {
        error = "is not a JSON object";
        return std::nullopt;
    }
    // Moves the object out of the local root, which spares a deep copy of the whole table.
    return std::move(root.get<picojson::object>());
}

// The result points into obj, so it is valid only while obj lives and keeps that member. The type
// check has to precede get, which fails on another type.
const picojson::object* objectMember(const picojson::object& obj, const std::string& key) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->second.is<picojson::object>()) return nullptr;
    return &it->second.get<picojson::object>();
}

const picojson::array* arrayMember(const picojson::object& obj, const std::string& key) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->second.is<picojson::array>()) return nullptr;
    return &it->second.get<picojson::array>();
}

std::optional<int> toInt(const picojson::value& v) {
    if (!v.is<double>()) return std::nullopt;
    const double d = std::trunc(v.get<double>());
    // NaN fails both range comparisons below and would otherwise reach the cast.
    if (std::isnan(d)) return std::nullopt;
    // Casting a double beyond the int range is undefined; clamp first.
    if (d >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (d <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(d);
}

}  // namespace jsonfile
