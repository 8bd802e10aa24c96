/*
 * Rebuilds a database's template list from a fixed table of built-in account types.
 * CreateDefaultTemplates clears Templates and adds each row through AddTemplate with the row's own
 * Id, so stored items whose TemplateId holds these numbers find them. It then copies the name and
 * captions. Rows listing fewer than kFieldCount captions leave the rest null, and those fields
 * keep empty captions.
 */
#include "model/NotesMgr.h"

namespace hl {

namespace {
struct DefaultTemplate {
    std::int32_t id;
    const char16_t* name;
    const char16_t* captions[kFieldCount];
};

// The append order is fixed, and so are the Ids: older files refer to them through TemplateId.
constexpr DefaultTemplate kDefaults[] = {
    {9, u"Blog account", {u"Nickname:", u"Login:", u"Password:", u"E-mail:"}},
    {10, u"Car Info", {u"Model:", u"Year:", u"Vehicle Number:", u"Engine Number:", u"Insurance Info:"}},
    {1,
     u"Credit card",
     {u"Cardholder name:", u"Card number:", u"Expires:", u"CVC:", u"PIN:", u"Card Provider:", u"Card Type:"}},
    {11, u"Driver's License", {u"Number:", u"Date Issued:", u"Location:", u"Category:"}},
    {3, u"Mail account", {u"E-mail:", u"SMTP:", u"POP:", u"Login:", u"Password:", u"Web link:"}},
    {8, u"IM account", {u"Nick:", u"Login:", u"Password:", u"E-mail:"}},
    {2, u"Internet account", {u"Provider:", u"Phone:", u"Login:", u"Password:"}},
    {15,
     u"Membership Card",
     {u"Organization:", u"ID Number:", u"Date Joined:", u"URL:", u"Phone:", u"Membership Fee:"}},
    {12,
     u"Passport Details",
     {u"Number:", u"Date Issued:", u"Expires:", u"Name:", u"Birthday:", u"Birthplace:", u"Authority:"}},
    {16,
     u"PayPal account",
     {u"E-mail:", u"Password:", u"Name:", u"Business Name:", u"Address:", u"Security Q/A 1:",
      u"Security Q/A 2:"}},
    {7, u"PC user account", {u"Workstation:", u"Login:", u"Password:"}},
    {6, u"Phone card", {u"Operator:", u"Phone number:", u"Access code:"}},
    {14,
     u"Serial Number",
     {u"Software Title:", u"Developer:", u"Version:", u"Serial Number:", u"User Name:", u"Purchase Date:",
      u"URL:"}},
    {5, u"SIM Card", {u"Operator:", u"PIN:", u"PUK:"}},
    {13, u"SSN card", {u"Type:", u"Number:", u"Name:"}},
    {4, u"Web site", {u"URL:", u"Login:", u"Password:", u"Login page:", u"E-mail used:"}},
};
} // namespace

void NotesMgr::CreateDefaultTemplates() {
    Templates.clear();
    // The rows carry their own ids, so the counter is not used while they are added.
    NextTemplateId = 0;
    for (const auto& row : kDefaults) {
        NoteTemplate& tmpl = AddTemplate(row.id);
        tmpl.Name = row.name;
        for (int i = 0; i < kFieldCount; ++i) {
            if (row.captions[i])
                tmpl.Captions[static_cast<std::size_t>(i)] = row.captions[i];
        }
    }
    // The preset Ids run up to 16. Starting the counter at 50 keeps ids made later by
    // AddTemplate(-1) clear of them, and AddTemplate also skips any id already in use.
    NextTemplateId = 50;
}

} // namespace hl
