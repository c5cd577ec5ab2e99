#pragma once
// The save's text written straight from the records, with no JSON tree between: RapidJSON's writer
// lays out the objects and lists as they are walked. The file stays byte for byte the file the
// tree printed: every object's keys go out in sorted order (the key tables give it, save_table.h),
// and the reals, and any text with a control character or a byte beyond ASCII, are printed by
// nlohmann-json's own printers, which printed the whole file before. Other texts and integers are
// printed alike by both.

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "model/game_state.h"

class SaveOut {
  public:
    SaveOut() : out_(buf_) {}

    void begin_object() { out_.StartObject(); }
    void end_object() { out_.EndObject(); }
    void begin_list() { out_.StartArray(); }
    void end_list() { out_.EndArray(); }
    void key(std::string_view k) {
        if (plain(k))
            out_.Key(k.data(), static_cast<rapidjson::SizeType>(k.size()));
        else
            raw(json(std::string(k)).dump(), rapidjson::kStringType);
    }
    void text(std::string_view t) {
        if (plain(t))
            out_.String(t.data(), static_cast<rapidjson::SizeType>(t.size()));
        else
            raw(json(std::string(t)).dump(), rapidjson::kStringType);
    }
    void number(int64_t v) { out_.Int64(v); }
    // A real as the save has always spelt it (finite_real makes it finite first).
    void real(double v) {
        char buf[64];
        const char* end = nlohmann::detail::to_chars(buf, buf + sizeof buf, finite_real(v));
        out_.RawValue(buf, static_cast<std::size_t>(end - buf), rapidjson::kNumberType);
    }
    void boolean(bool v) { out_.Bool(v); }
    // A value kept as it was read (a key this version does not know).
    void value(const json& v) {
        raw(v.dump(), v.is_object()    ? rapidjson::kObjectType
                      : v.is_array()   ? rapidjson::kArrayType
                      : v.is_string()  ? rapidjson::kStringType
                      : v.is_null()    ? rapidjson::kNullType
                      : v.is_boolean() ? rapidjson::kTrueType
                                       : rapidjson::kNumberType);
    }

    std::string take() { return std::string(buf_.GetString(), buf_.GetSize()); }

  private:
    // Printable ASCII, which both printers write the same way.
    static bool plain(std::string_view t) {
        for (const char c : t)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e)
                return false;
        return true;
    }
    void raw(const std::string& t, rapidjson::Type type) {
        out_.RawValue(t.data(), t.size(), type);
    }

    rapidjson::StringBuffer buf_;
    rapidjson::Writer<rapidjson::StringBuffer> out_;
};
