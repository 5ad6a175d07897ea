#include "engine/scene/Json.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

Value FromJson(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return Value();
        case Json::value_t::boolean:
            return Value(j.get<bool>());
        case Json::value_t::number_integer:
            return Value(j.get<int64_t>());
        case Json::value_t::number_unsigned: {
            uint64_t u = j.get<uint64_t>();
            return u > uint64_t(INT64_MAX) ? Value(double(u)) : Value(int64_t(u));
        }
        case Json::value_t::number_float:
            return Value(j.get<double>());
        case Json::value_t::string:
            return Value(j.get<std::string>());
        case Json::value_t::array: {
            Value::Array a;
            a.reserve(j.size());
            for (const auto& e : j) a.push_back(FromJson(e));
            return Value(std::move(a));
        }
        case Json::value_t::object: {
            Value::Members m;
            m.reserve(j.size());
            for (auto it = j.begin(); it != j.end(); ++it) m.emplace_back(it.key(), FromJson(it.value()));
            return Value(std::move(m));
        }
        default:
            return Value();
    }
}

Json ToJson(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Null:
            return nullptr;
        case Value::Kind::Bool:
            return v.asBool();
        case Value::Kind::Int:
            return v.asInt();
        case Value::Kind::Number: {
            double d = v.asDouble();
            // JSON has no infinities or NaN: they are written as null.
            if (!std::isfinite(d)) return nullptr;
            return d;
        }
        case Value::Kind::String:
            return v.asString();
        case Value::Kind::Array: {
            Json a = Json::array();
            for (const auto& e : v.asArray()) a.push_back(ToJson(e));
            return a;
        }
        case Value::Kind::Members: {
            Json o = Json::object();
            for (const auto& [k, e] : v.asMembers()) o[k] = ToJson(e);
            return o;
        }
        case Value::Kind::Object:
            return nullptr;
    }
    return nullptr;
}

// nlohmann reports a byte offset; people want lines and columns.
std::string Position(std::string_view text, size_t byte) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

std::optional<Value> ParseJson(std::string_view text, JsonError* error) {
    try {
        return FromJson(Json::parse(text.begin(), text.end()));
    } catch (const Json::parse_error& e) {
        if (error) {
            std::string what = e.what();
            // Keep nlohmann's explanation, without its own position prefix.
            if (auto p = what.find("error: "); p != std::string::npos)
                what = what.substr(p + 7);
            else if (auto q = what.find(": "); q != std::string::npos)
                what = what.substr(q + 2);
            error->message = Position(text, e.byte > 0 ? e.byte - 1 : 0) + ": " + what;
        }
        return std::nullopt;
    }
}

std::string WriteJson(const Value& value, bool pretty) {
    return pretty ? ToJson(value).dump(2) + "\n" : ToJson(value).dump();
}

std::optional<Value> ReadJsonObjectFile(const std::string& path, std::string& error) {
    auto text = ReadTextFile(path, &error);
    if (!text) return std::nullopt;
    JsonError json;
    auto v = ParseJson(*text, &json);
    if (!v) {
        error = json.message;
        return std::nullopt;
    }
    if (v->kind() != Value::Kind::Members) {
        error = std::string("the file must hold a JSON object, not ") + v->kindName();
        return std::nullopt;
    }
    return v;
}

std::optional<std::string> ReadTextFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open file";
        return std::nullopt;
    }
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) {
        if (error) *error = "cannot read file";
        return std::nullopt;
    }
    return s.str();
}

}  // namespace engine
