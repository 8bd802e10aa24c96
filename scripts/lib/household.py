"""The household database of the screenshot scripts, as JSON for `hushledger-cli import`.

Usage: household.py tree|scheme OUT.json. Both give nested folders, notes with reminders (bold in
the tree, but not due, so that no alerts cover the window) and a formatted note; "scheme" gives
that note a marker and a dark blue too, which a dark colour scheme has to keep readable.
"""
import json
import sys

FORMATTED_BODY = (r"{\rtf1\ansi\deff0{\fonttbl{\f0 Tahoma;}}{\colortbl ;\red128\green0\blue0;\red0\green128\blue0;}"
                  r"\f0\fs20 \b\fs24 Passport renewal\b0\fs20\par "
                  r"\cf1 Deadline:\cf0  \i 14 March\i0\par "
                  r"Bring: \ul two photos\ulnone , the old passport and the form\par "
                  r"\cf2\b Fee paid\b0\cf0  at the town hall\par\par "
                  r"See http://www.hushledger.example/passport\par}")

SCHEME_BODY = (r"{\rtf1\ansi\deff0{\fonttbl{\f0 Tahoma;}}"
               r"{\colortbl ;\red128\green0\blue0;\red0\green128\blue0;\red255\green255\blue0;\red0\green0\blue139;}"
               r"\f0\fs20 \b\fs24 Passport renewal\b0\fs20\par "
               r"\cf1 Deadline:\cf0  \i 14 March\i0\par "
               r"Bring: \ul two photos\ulnone , the old passport and the \highlight3 signed form\highlight0\par "
               r"\cf2\b Fee paid\b0\cf0  at the \cf4 town hall\cf0\par\par "
               r"See http://www.hushledger.example/passport\par}")

# Far ahead, so that a reminder shows in bold but never falls due.
NOT_DUE = [2999, 1, 4, 1, 9, 0]


def tree(body):
    items = [
        # Id, parent, icon, folder, title, reminder, text
        (0, -1, 0, 1, "Household", 0, ""),
        (1, 0, 3, 1, "Bank", 0, ""),
        (2, 1, 5, 1, "Cards", 0, ""),
        (3, 2, 20, 0, "Visa", 1, "Card ending 4111"),
        (4, 2, 21, 0, "Mastercard", 0, ""),
        (5, 1, 30, 0, "Online banking", 0, ""),
        (6, 0, 8, 1, "Home", 0, ""),
        (7, 6, 40, 0, "Alarm code", 1, ""),
        (8, 6, 45, 0, "Wi-Fi router", 0, ""),
        (9, 0, 1, 1, "archive", 0, ""),
        (10, 0, 9, 1, "Web", 0, ""),
        (11, 10, 50, 0, "mail account", 0, ""),
        (12, 0, 60, 0, "Passport renewal", 1, body),
        (13, 0, 16, 0, "apple ID", 0, ""),
    ]
    return {"Title": "Household", "Description": "", "NextItemId": len(items), "Items": [
        {"Id": i, "ParentId": p, "Icon": icon, "IsFolder": f, "Title": t, "ReminderOn": r, "Text": text,
         "ReminderKind": 0, "ReminderTime": NOT_DUE}
        for (i, p, icon, f, t, r, text) in items]}


if __name__ == "__main__":
    variant, path = sys.argv[1], sys.argv[2]
    with open(path, "w") as out:
        json.dump(tree(SCHEME_BODY if variant == "scheme" else FORMATTED_BODY), out)
