/*
 * Sends a DesktopMail by one of two independent routes. SendSimpleMapiMail converts the texts to
 * ANSI, fills C structures that point to them and passes those to MAPI32.DLL, loaded for that one
 * call. SendOutlookMail attaches to an Outlook that is already running, creates a mail item there,
 * fills it in and sends it; an exception on the way becomes Failed with its text.
 */
#include "platform/os/automation_win.h"
#include "platform/os/mail_client.h"

namespace kx::os {

using namespace automation;

namespace {

// Simple MAPI's structures as its entry point reads them (ANSI texts).
struct SimpleRecipient {
    ULONG reserved;
    ULONG recipClass; // 0 originator, 1 To, 2 Cc, 3 Bcc
    LPSTR name;
    LPSTR address;
    ULONG entryIdSize;
    LPVOID entryId;
};

// One attachment. Field order and widths are part of the library's binary interface, here as in
// the other two structures, so no field may be moved, resized or inserted.
struct SimpleFile {
    ULONG reserved;
    ULONG flags;
    ULONG position;
    LPSTR pathName;
    LPSTR fileName;
    LPVOID fileType;
};

struct SimpleMessage {
    ULONG reserved;
    LPSTR subject;
    LPSTR noteText;
    LPSTR messageType;
    LPSTR dateReceived;
    LPSTR conversationId;
    ULONG flags;
    SimpleRecipient* originator;
    // Each count gives the length of the array whose pointer follows it.
    ULONG recipCount;
    SimpleRecipient* recips;
    ULONG fileCount;
    SimpleFile* files;
};

using SendMailFunction = ULONG(WINAPI*)(ULONG_PTR session, ULONG_PTR uiParam, SimpleMessage* message,
                                        ULONG flags, ULONG reserved);

constexpr ULONG kLogonUi = 0x1;
constexpr ULONG kDialog = 0x8;

// An empty text becomes null, which marks the field as absent. Otherwise the pointer leads into s
// and holds only while s lives unchanged.
char* Ptr(std::string& s) { return s.empty() ? nullptr : s.data(); }

} // namespace

bool DesktopMailAvailable() { return true; }

int SendSimpleMapiMail(const DesktopMail& mail, void* parentWindow)
{
    // Every text stays alive in these vectors while the call runs.
    std::vector<std::string> texts;
    texts.reserve(mail.to.size() + mail.cc.size() + mail.bcc.size() + mail.attachments.size() + 6);
    const auto keep = [&texts](const std::wstring& s) -> char* {
        texts.push_back(ToAnsi(s));
        // An empty text gives a pointer to an empty literal here, where Ptr would give null.
        return texts.back().empty() ? const_cast<char*>("") : texts.back().data();
    };
    std::vector<SimpleRecipient> recips;
    const auto add = [&](const std::vector<std::wstring>& list, ULONG cls) {
        for (const std::wstring& a : list) {
            std::wstring name = a;
            // Only To entries that are empty or all spaces get the placeholder; a blank Cc or Bcc
            // entry is passed on as it is.
            if (cls == 1 && name.find_first_not_of(L' ') == std::wstring::npos)
                name = L"<請輸入>"; // the compose window shows where the address goes
            // The address text goes into the name field and the address field stays empty, which
            // leaves it to the mail system to resolve the name.
            recips.push_back({0, cls, keep(name), keep(L""), 0, nullptr});
        }
    };
    add(mail.to, 1);
    add(mail.cc, 2);
    add(mail.bcc, 3);
    std::vector<SimpleFile> files;
    // Position ULONG(-1) means that the attachment has no set place in the body text.
    for (const std::wstring& path : mail.attachments)
        files.push_back({0, 0, ULONG(-1), keep(path), keep(L""), nullptr});
    SimpleRecipient originator{0, 0, nullptr, nullptr, 0, nullptr};
    // Without a sender address the message gets a null originator, even if a sender name is set.
    // With an address but no name, the address fills both fields.
    if (!mail.senderAddress.empty()) {
        originator.name = keep(mail.senderName.empty() ? mail.senderAddress : mail.senderName);
        originator.address = keep(mail.senderAddress);
    }
    // These are named locals because message keeps pointers into them until the call returns.
    std::string subject = ToAnsi(mail.subject);
    std::string body = ToAnsi(mail.body);
    // Both vectors must be complete by now: adding to them later could move their elements and
    // leave message with stale pointers.
    SimpleMessage message{0,
                          Ptr(subject),
                          Ptr(body),
                          nullptr,
                          nullptr,
                          nullptr,
                          0,
                          mail.senderAddress.empty() ? nullptr : &originator,
                          ULONG(recips.size()),
                          recips.empty() ? nullptr : recips.data(),
                          ULONG(files.size()),
                          files.empty() ? nullptr : files.data()};

    HMODULE library = LoadLibraryW(L"MAPI32.DLL");
    if (!library)
        return -1;
    int result = 1;
    auto send = reinterpret_cast<SendMailFunction>(
        reinterpret_cast<void*>(GetProcAddress(library, "MAPISendMail")));
    if (send) {
        // Direct sending passes 4, without the logon and dialog bits; otherwise 0x1 | 0x8 = 9
        // allows both windows.
        const ULONG flags = mail.sendDirect ? 4 : (kLogonUi | kDialog);
        result = int(send(0, reinterpret_cast<ULONG_PTR>(parentWindow), &message, flags, 0));
    }
    // send points into the library, so it is unloaded only after the call has returned.
    FreeLibrary(library);
    return result;
}

AutomationResult SendOutlookMail(const DesktopMail& mail, std::wstring& error)
{
    CoInitialize(nullptr);
    CLSID clsid;
    // An unregistered ProgID, as when Outlook is not installed, is reported in the same way as an
    // Outlook that is not running.
    if (FAILED(CLSIDFromProgID(L"Outlook.Application", &clsid)))
        return AutomationResult::NotRunning;
    IUnknown* unknown = nullptr;
    // GetActiveObject looks up a running instance and does not start one.
    if (FAILED(GetActiveObject(clsid, nullptr, &unknown)) || !unknown)
        return AutomationResult::NotRunning;
    Released app;
    const HRESULT hr = unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&app.p));
    // A successful query gave app.p a reference of its own, so this first one is dropped on either
    // outcome.
    unknown->Release();
    if (FAILED(hr))
        return AutomationResult::NotRunning;
    try {
        VARIANT kind;
        VariantInit(&kind);
        kind.vt = VT_I4;
        kind.lVal = 0; // a mail item
        // CreateItem is a method that takes an argument, so the call kind is given explicitly.
        Released item{GetObject(app.p, L"CreateItem", {kind}, DISPATCH_METHOD)};
        {
            Released recipients{GetObject(item.p, L"Recipients")};
            // Here only a fully empty entry gets the placeholder; unlike in the Simple MAPI route,
            // one made of spaces is added as it is.
            for (const std::wstring& a : mail.to) {
                VARIANT added = Invoke(recipients.p, DISPATCH_METHOD, L"Add",
                                       {Text(a.empty() ? L"<請輸入>" : a)});
                VariantClear(&added);
            }
        }
        // Cc and Bcc are set as one text each, with empty entries dropped: "a", "" and "b" become
        // "a;b". A list with nothing left leaves its property untouched.
        const auto joined = [](const std::vector<std::wstring>& list) {
            std::wstring out;
            for (const std::wstring& a : list) {
                if (a.empty())
                    continue;
                if (!out.empty())
                    out += L";";
                out += a;
            }
            return out;
        };
        if (const std::wstring cc = joined(mail.cc); !cc.empty())
            Put(item.p, L"CC", Text(cc));
        if (const std::wstring bcc = joined(mail.bcc); !bcc.empty())
            Put(item.p, L"BCC", Text(bcc));
        {
            Released attachments{GetObject(item.p, L"Attachments")};
            for (const std::wstring& path : mail.attachments) {
                if (path.empty())
                    continue;
                VARIANT added = Invoke(attachments.p, DISPATCH_METHOD, L"Add", {Text(path)});
                VariantClear(&added);
            }
        }
        // Only the value 1 selects HTML; any other format is set as plain text.
        Put(item.p, mail.bodyFormat == 1 ? L"HTMLBody" : L"Body", Text(mail.body));
        Put(item.p, L"Subject", Text(mail.subject));
        // This route does not read sendDirect or the sender fields: the item is sent without a
        // compose window.
        VARIANT sent = Invoke(item.p, DISPATCH_METHOD, L"Send");
        VariantClear(&sent);
    } catch (const std::exception& e) {
        // error is written only here; the NotRunning returns leave the caller's text as it was.
        error = Widen(e.what());
        return AutomationResult::Failed;
    }
    return AutomationResult::Sent;
}

} // namespace kx::os
