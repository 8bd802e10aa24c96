#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "model/NotesMgr.h"

namespace hl::cli {

using Json = nlohmann::ordered_json;

// A document that does not fit the schema; the message names the place ("Items[3].Title: ...").
class JsonSchemaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The database as the stable JSON schema. bodyText maps each Text (identity or plain rendering).
Json ExportJson(const NotesMgr& db, const std::function<std::u16string(const std::u16string&)>& bodyText);

// Fills db (which must be freshly cleared) from the schema; throws JsonSchemaError.
void ImportJson(const Json& doc, NotesMgr& db);

std::string Base64Encode(const std::uint8_t* data, std::size_t size);
// False on characters outside the alphabet or a bad length.
bool Base64Decode(const std::string& text, std::vector<std::uint8_t>& out);

} // namespace hl::cli
