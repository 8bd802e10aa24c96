/*
 * Converts a NotesMgr to and from a JSON document and supplies the base64 codec used for
 * attachment bytes. ExportJson writes every template and item with all their fields. ImportJson
 * validates strictly: it refuses unknown keys, wrong types, out-of-range numbers and duplicate
 * item Ids, throwing JsonSchemaError with a place such as Items[3].Title. Missing keys keep the
 * defaults of a fresh item or database, and the next-Id counters are derived from the imported Ids
 * when the document does not give them. The readers share small checkers (Integer, Text, Time,
 * Texts, Object, Array) that each take the place string used in error messages.
 */
#include "cli/JsonFormat.h"

#include <limits>
#include <set>

#include "model/TextUtil.h"

namespace hl::cli {

namespace {
// A time is six numbers in this order; seconds and milliseconds are not written, and Time reads
// them back as zero.
Json TimeJson(const SYSTEMTIME& t) {
    return Json::array({t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute});
}

template <std::size_t N> Json TextsJson(const std::array<std::u16string, N>& texts) {
    Json a = Json::array();
    for (const auto& t : texts)
        a.push_back(ToUtf8(t));
    return a;
}

// Every schema error goes through here, so each message begins with its place, as in
// "Items[2].Icon: ...".
[[noreturn]] void Fail(const std::string& place, const std::string& what) {
    throw JsonSchemaError(place + ": " + what);
}

const char* TypeName(const Json& v) {
    return v.type_name();
}

// Accepts JSON integers only; floats, booleans and strings fail with their type name.
std::int64_t Integer(const Json& v, const std::string& place, std::int64_t lo, std::int64_t hi) {
    std::int64_t n = 0;
    // Unsigned values above the int64 maximum are refused before the conversion; the result must
    // then lie in lo..hi inclusive.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            Fail(place, "number out of range");
        n = static_cast<std::int64_t>(u);
    } else if (v.is_number_integer()) {
        n = v.get<std::int64_t>();
    } else {
        Fail(place, std::string("expected an integer, found ") + TypeName(v));
    }
    if (n < lo || n > hi)
        Fail(place, "number " + std::to_string(n) + " out of range " + std::to_string(lo) + ".." +
                        std::to_string(hi));
    return n;
}

std::int32_t I32(const Json& v, const std::string& place) {
    return static_cast<std::int32_t>(Integer(v, place, std::numeric_limits<std::int32_t>::min(),
                                             std::numeric_limits<std::int32_t>::max()));
}

// Negative numbers fail the range check, which is 0 up to the 32-bit unsigned maximum.
std::uint32_t U32(const Json& v, const std::string& place) {
    return static_cast<std::uint32_t>(Integer(v, place, 0, std::numeric_limits<std::uint32_t>::max()));
}

std::u16string Text(const Json& v, const std::string& place) {
    if (!v.is_string())
        Fail(place, std::string("expected a string, found ") + TypeName(v));
    return FromUtf8(v.get_ref<const std::string&>());
}

SYSTEMTIME Time(const Json& v, const std::string& place) {
    // Each of the six numbers must fit 0..65535; no calendar check is made.
    if (!v.is_array() || v.size() != 6)
        Fail(place, "expected an array of six numbers [year, month, dayOfWeek, day, hour, minute]");
    std::uint16_t f[6];
    for (std::size_t i = 0; i < 6; ++i)
        f[i] = static_cast<std::uint16_t>(Integer(v[i], place + "[" + std::to_string(i) + "]", 0, 0xFFFF));
    // Filled in SYSTEMTIME's member order: the six fields that were read, then seconds and
    // milliseconds as zero.
    return SYSTEMTIME{f[0], f[1], f[2], f[3], f[4], f[5], 0, 0};
}

// Fills all kFieldCount entries. A shorter array leaves the remaining entries empty, and a longer
// one fails.
void Texts(const Json& v, const std::string& place, std::array<std::u16string, kFieldCount>& out) {
    if (!v.is_array())
        Fail(place, std::string("expected an array of strings, found ") + TypeName(v));
    if (v.size() > out.size())
        Fail(place, "at most " + std::to_string(out.size()) + " entries");
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = i < v.size() ? Text(v[i], place + "[" + std::to_string(i) + "]") : std::u16string();
}

// Returns its argument, so a check and a use fit in one expression.
const Json& Object(const Json& v, const std::string& place) {
    if (!v.is_object())
        Fail(place, std::string("expected an object, found ") + TypeName(v));
    return v;
}

const Json& Array(const Json& v, const std::string& place) {
    if (!v.is_array())
        Fail(place, std::string("expected an array, found ") + TypeName(v));
    return v;
}

// Every key must appear in known, so one misspelled key fails the whole import instead of being
// dropped.
void RefuseUnknownKeys(const Json& obj, const std::string& place, std::initializer_list<const char*> known) {
    for (const auto& [key, value] : obj.items()) {
        bool found = false;
        for (const char* k : known)
            found = found || key == k;
        if (!found)
            Fail(place, "unknown key \"" + key + "\"");
    }
}

// now seeds the defaults of a new NoteItem; each key that is present overrides its field after
// type and range checks.
NoteItem ReadItem(const Json& v, const std::string& place, const SYSTEMTIME& now) {
    Object(v, place);
    RefuseUnknownKeys(v, place,
                      {"Id", "ParentId", "Icon", "IsFolder", "Title", "Text", "Link", "LastEdited",
                       "ReminderOn", "ReminderTime", "ReminderLastFired", "ReminderKind", "ReminderDays",
                       "TemplateId", "Fields", "AttachName", "AttachSize", "AttachTime", "AttachData"});
    NoteItem item(now);
    auto has = [&](const char* key) { return v.contains(key); };
    auto at = [&](const char* key) { return place + "." + key; };
    if (has("Id"))
        item.Id = I32(v["Id"], at("Id"));
    if (has("ParentId"))
        item.ParentId = I32(v["ParentId"], at("ParentId"));
    if (has("Icon"))
        item.Icon = I32(v["Icon"], at("Icon"));
    // IsFolder and ReminderOn must be 0 or 1 and ReminderKind 0 to 4; the other integer fields
    // need only fit their type.
    if (has("IsFolder"))
        item.IsFolder = static_cast<std::int32_t>(Integer(v["IsFolder"], at("IsFolder"), 0, 1));
    if (has("Title"))
        item.Title = Text(v["Title"], at("Title"));
    if (has("Text"))
        item.Text = Text(v["Text"], at("Text"));
    if (has("Link"))
        item.Link = Text(v["Link"], at("Link"));
    if (has("LastEdited"))
        item.LastEdited = Time(v["LastEdited"], at("LastEdited"));
    if (has("ReminderOn"))
        item.ReminderOn = static_cast<std::int32_t>(Integer(v["ReminderOn"], at("ReminderOn"), 0, 1));
    if (has("ReminderTime"))
        item.ReminderTime = Time(v["ReminderTime"], at("ReminderTime"));
    if (has("ReminderLastFired"))
        item.ReminderLastFired = Time(v["ReminderLastFired"], at("ReminderLastFired"));
    if (has("ReminderKind"))
        item.ReminderKind = static_cast<std::int32_t>(Integer(v["ReminderKind"], at("ReminderKind"), 0, 4));
    if (has("ReminderDays"))
        item.ReminderDays = U32(v["ReminderDays"], at("ReminderDays"));
    if (has("TemplateId"))
        item.TemplateId = I32(v["TemplateId"], at("TemplateId"));
    if (has("Fields"))
        Texts(v["Fields"], at("Fields"), item.Fields);
    if (has("AttachName"))
        item.AttachName = Text(v["AttachName"], at("AttachName"));
    if (has("AttachTime"))
        item.AttachTime = Time(v["AttachTime"], at("AttachTime"));
    // A null value and a missing key both mean no attachment data; otherwise the value must be a
    // valid base64 string.
    if (has("AttachData") && !v["AttachData"].is_null()) {
        const Json& data = v["AttachData"];
        if (!data.is_string())
            Fail(at("AttachData"), std::string("expected a base64 string or null, found ") + TypeName(data));
        std::vector<std::uint8_t> bytes;
        if (!Base64Decode(data.get_ref<const std::string&>(), bytes))
            Fail(at("AttachData"), "not valid base64");
        item.AttachData = std::move(bytes);
    }
    // AttachSize defaults to the decoded length and, when given, must equal it. With 3 decoded
    // bytes, AttachSize 3 or no key passes, while AttachSize 4 fails.
    const std::uint32_t actual = item.AttachData ? static_cast<std::uint32_t>(item.AttachData->size()) : 0;
    item.AttachSize = has("AttachSize") ? U32(v["AttachSize"], at("AttachSize")) : actual;
    if (item.AttachSize != actual)
        Fail(at("AttachSize"), "is " + std::to_string(item.AttachSize) + " but AttachData holds " +
                                   std::to_string(actual) + " bytes");
    // Called after all fields are set, so it sees the imported Icon.
    item.UpgradeIcon();
    return item;
}
} // namespace

// bodyText is applied to every item body, which is how the command line produces plain-text
// bodies; titles, links and fields are exported as stored.
Json ExportJson(const NotesMgr& db, const std::function<std::u16string(const std::u16string&)>& bodyText) {
    Json doc;
    doc["Version"] = db.Version;
    doc["Title"] = ToUtf8(db.Title);
    doc["Description"] = ToUtf8(db.Description);
    doc["NextItemId"] = db.NextItemId;
    doc["NextTemplateId"] = db.NextTemplateId;
    Json templates = Json::array();
    for (const auto& t : db.Templates) {
        Json j;
        j["Id"] = t.Id;
        j["Name"] = ToUtf8(t.Name);
        j["Captions"] = TextsJson(t.Captions);
        templates.push_back(std::move(j));
    }
    doc["Templates"] = std::move(templates);
    Json items = Json::array();
    // Every item is written with every field, including the attachment bytes as base64 or null.
    for (const auto& [id, item] : db.Items) {
        Json j;
        j["Id"] = item.Id;
        j["ParentId"] = item.ParentId;
        j["Icon"] = item.Icon;
        j["IsFolder"] = item.IsFolder;
        j["Title"] = ToUtf8(item.Title);
        j["Text"] = ToUtf8(bodyText(item.Text));
        j["Link"] = ToUtf8(item.Link);
        j["LastEdited"] = TimeJson(item.LastEdited);
        j["ReminderOn"] = item.ReminderOn;
        j["ReminderTime"] = TimeJson(item.ReminderTime);
        j["ReminderLastFired"] = TimeJson(item.ReminderLastFired);
        j["ReminderKind"] = item.ReminderKind;
        j["ReminderDays"] = item.ReminderDays;
        j["TemplateId"] = item.TemplateId;
        j["Fields"] = TextsJson(item.Fields);
        j["AttachName"] = ToUtf8(item.AttachName);
        j["AttachSize"] = item.AttachSize;
        j["AttachTime"] = TimeJson(item.AttachTime);
        j["AttachData"] = item.AttachData
                              ? Json(Base64Encode(item.AttachData->data(), item.AttachData->size()))
                              : Json(nullptr);
        items.push_back(std::move(j));
    }
    doc["Items"] = std::move(items);
    return doc;
}

// Fills db in place; the first error throws JsonSchemaError, and db may by then hold part of the
// document.
void ImportJson(const Json& doc, NotesMgr& db) {
    Object(doc, "(top)");
    RefuseUnknownKeys(
        doc, "(top)",
        {"Version", "Title", "Description", "NextItemId", "NextTemplateId", "Templates", "Items"});
    // Version is only range-checked, 1 to 7; its value is not copied into db.
    if (doc.contains("Version"))
        Integer(doc["Version"], "Version", 1, 7);
    if (doc.contains("Title"))
        db.Title = Text(doc["Title"], "Title");
    if (doc.contains("Description"))
        db.Description = Text(doc["Description"], "Description");

    if (doc.contains("Templates")) {
        const Json& templates = Array(doc["Templates"], "Templates");
        for (std::size_t i = 0; i < templates.size(); ++i) {
            const std::string place = "Templates[" + std::to_string(i) + "]";
            const Json& t = Object(templates[i], place);
            RefuseUnknownKeys(t, place, {"Id", "Name", "Captions"});
            // A template is added first, then its fields are overwritten by the keys that are
            // present.
            NoteTemplate& tmpl = db.AddTemplate(0);
            if (t.contains("Id"))
                tmpl.Id = I32(t["Id"], place + ".Id");
            if (t.contains("Name"))
                tmpl.Name = Text(t["Name"], place + ".Name");
            if (t.contains("Captions"))
                Texts(t["Captions"], place + ".Captions", tmpl.Captions);
        }
    } else {
        db.CreateDefaultTemplates(); // a database without the key starts with the usual account types
    }
    // Without NextTemplateId, the next id is one more than the highest non-negative template Id,
    // and never below db.NextTemplateId when there are templates. Ids 0 and 3 give 4; negative Ids
    // are skipped.
    std::uint32_t nextTemplate = db.Templates.empty() ? 0 : db.NextTemplateId;
    for (const auto& t : db.Templates)
        if (t.Id >= 0)
            nextTemplate = std::max(nextTemplate, static_cast<std::uint32_t>(t.Id) + 1);
    db.NextTemplateId =
        doc.contains("NextTemplateId") ? U32(doc["NextTemplateId"], "NextTemplateId") : nextTemplate;

    // The same rule for items, but starting from 0: item Ids 5 and 9 give NextItemId 10, and no
    // items give 0.
    std::uint32_t nextItem = 0;
    if (doc.contains("Items")) {
        const Json& items = Array(doc["Items"], "Items");
        const SYSTEMTIME now = LocalNow();
        for (std::size_t i = 0; i < items.size(); ++i) {
            const std::string place = "Items[" + std::to_string(i) + "]";
            NoteItem item = ReadItem(items[i], place, now);
            const std::int32_t id = item.Id;
            // try_emplace leaves the map unchanged for a repeated Id, and the repeat is then
            // refused.
            if (!db.Items.try_emplace(id, std::move(item)).second)
                Fail(place + ".Id", "duplicate Id " + std::to_string(id));
            if (id >= 0)
                nextItem = std::max(nextItem, static_cast<std::uint32_t>(id) + 1);
        }
    }
    db.NextItemId = doc.contains("NextItemId") ? U32(doc["NextItemId"], "NextItemId") : nextItem;
}

// Standard base64 with '=' padding: every 3 bytes become 4 characters. Two leftover bytes end in
// one '=' and one leftover byte in two, so 4 bytes encode to 8 characters.
std::string Base64Encode(const std::uint8_t* data, std::size_t size) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Exact output length: the byte count rounded up to a multiple of 3, times 4/3.
    out.reserve((size + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < size; i += 3) {
        const std::uint32_t v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    if (i < size) {
        const std::uint32_t v = (data[i] << 16) | (i + 1 < size ? data[i + 1] << 8 : 0);
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < size ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Rejects any length that is not a multiple of 4. '=' is accepted only as one or two final
// characters of the last block, and any other character outside the alphabet fails. On failure,
// out holds the bytes decoded so far.
bool Base64Decode(const std::string& text, std::vector<std::uint8_t>& out) {
    out.clear();
    if (text.size() % 4 != 0)
        return false;
    out.reserve(text.size() / 4 * 3);
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        if (c == '+')
            return 62;
        if (c == '/')
            return 63;
        return -1;
    };
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // pad counts trailing '=' in the last block; an '=' in third place followed by a real
        // character gives pad 1 with text[i+2] equal to '=', which is refused.
        const int pad = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
        if (pad == 1 && text[i + 2] == '=')
            return false;
        int v[4];
        for (int k = 0; k < 4 - pad; ++k) {
            v[k] = value(text[i + static_cast<std::size_t>(k)]);
            if (v[k] < 0)
                return false;
        }
        // Padded positions count as zero, so the combination below is the same for every block.
        for (int k = 4 - pad; k < 4; ++k)
            v[k] = 0;
        const std::uint32_t n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        // A block with two '=' yields one byte, with one '=' two bytes, and otherwise three.
        if (pad < 2)
            out.push_back(static_cast<std::uint8_t>(n >> 8));
        if (pad < 1)
            out.push_back(static_cast<std::uint8_t>(n));
    }
    return true;
}

} // namespace hl::cli
