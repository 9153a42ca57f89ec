/*
 * Drives two separate fax routes. FaxServiceSession holds one COM server object and runs Create,
 * Connect, any number of Submit calls with a fresh document object each, then Disconnect; its
 * destructor disconnects before it releases the server. DdeTextConversation holds a DDE instance
 * and a conversation, both made by Open and torn down by Close, and Poke sends text through them.
 */
#include "platform/os/automation_win.h"
#include "platform/os/fax_service.h"

#include <ddeml.h>

namespace kx::os {

using namespace automation;

namespace {

// The fax service's server and document classes.
const CLSID kFaxServerClass = {0xCDA8ACB0, 0x8CF5, 0x4F6C, {0x9B, 0xA2, 0x59, 0x31, 0xD4, 0x0C, 0x8C, 0xAE}};
const CLSID kFaxDocumentClass = {
    0x0F3F9F91, 0xC838, 0x415E, {0xA4, 0xF3, 0x3E, 0x82, 0x8C, 0xA4, 0x45, 0xE0}};

// COM must be initialised on the calling thread before an object can be made, so each call does
// that first. The caller owns the returned reference; null means the object could not be made.
IDispatch* CreateObject(const CLSID& clsid)
{
    CoInitialize(nullptr);
    IDispatch* object = nullptr;
    if (FAILED(
            CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&object))))
        return nullptr;
    return object;
}

// The page files as an array of texts with lower bound 0.
VARIANT TextArray(const std::vector<std::wstring>& items)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, ULONG(items.size()));
    for (LONG i = 0; i < LONG(items.size()); ++i) {
        VARIANT v = Text(items[std::size_t(i)]);
        SafeArrayPutElement(array, &i, &v);
        // SafeArrayPutElement stores a copy, so the local VARIANT still owns its string and must
        // be cleared.
        VariantClear(&v);
    }
    VARIANT out;
    VariantInit(&out);
    // The array now belongs to the VARIANT: clearing that frees the array with its texts.
    out.vt = VT_ARRAY | VT_VARIANT;
    out.parray = array;
    return out;
}

// DdeInitializeW needs a callback, but a client that makes only synchronous transactions has
// nothing to answer in it.
HDDEDATA CALLBACK DdeCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

} // namespace

bool SystemFaxAvailable() { return true; }

FaxServiceSession::~FaxServiceSession()
{
    Disconnect();
    if (server_)
        static_cast<IDispatch*>(server_)->Release();
}

bool FaxServiceSession::Create()
{
    // A repeated call keeps the server object already made.
    if (!server_)
        server_ = CreateObject(kFaxServerClass);
    return server_ != nullptr;
}

bool FaxServiceSession::Connect(const std::wstring& serverName)
{
    if (!server_)
        return false;
    try {
        // A refused connection arrives as an exception and becomes a plain false for the caller.
        Invoke(static_cast<IDispatch*>(server_), DISPATCH_METHOD, L"Connect", {Text(serverName)});
        connected_ = true;
    } catch (const std::exception&) {
        connected_ = false;
    }
    return connected_;
}

void FaxServiceSession::Submit(const std::wstring& documentName, const std::wstring& number,
                               const std::wstring& name, const std::vector<std::wstring>& bodies)
{
    if (!connected_)
        throw std::runtime_error("not connected to a fax server");
    Released document{CreateObject(kFaxDocumentClass)};
    if (!document.p)
        throw std::runtime_error("the fax document object cannot be created");
    Put(document.p, L"DocumentName", Text(documentName));
    {
        Released recipients{GetObject(document.p, L"Recipients")};
        VARIANT added = Invoke(recipients.p, DISPATCH_METHOD, L"Add", {Text(number), Text(name)});
        VariantClear(&added);
    }
    Put(document.p, L"Bodies", TextArray(bodies));
    // The submission hands back the job ids and the index of a body it could not read.
    VARIANT jobIds;
    VariantInit(&jobIds);
    LONG errorBody = 0;
    VARIANT jobIdsRef;
    VariantInit(&jobIdsRef);
    // The submission writes through these two references, one to a VARIANT and one to a LONG, so
    // both targets must live until the Invoke below returns.
    jobIdsRef.vt = VT_BYREF | VT_VARIANT;
    jobIdsRef.pvarVal = &jobIds;
    VARIANT errorRef;
    VariantInit(&errorRef);
    errorRef.vt = VT_BYREF | VT_I4;
    errorRef.plVal = &errorBody;
    // The connected server is passed in, so one connection serves many documents.
    VARIANT result = Invoke(document.p, DISPATCH_METHOD, L"ConnectedSubmit2",
                            {Object(static_cast<IDispatch*>(server_)), jobIdsRef, errorRef});
    VariantClear(&result);
    VariantClear(&jobIds);
}

void FaxServiceSession::Disconnect()
{
    if (!connected_ || !server_)
        return;
    // Cleared before the call, so a Disconnect that throws is not tried again by the destructor.
    connected_ = false;
    try {
        Invoke(static_cast<IDispatch*>(server_), DISPATCH_METHOD, L"Disconnect");
    } catch (const std::exception&) {
        // Nothing is left to do with a server that is gone.
    }
}

DdeTextConversation::~DdeTextConversation() { Close(); }

bool DdeTextConversation::Open(const std::wstring& service, const std::wstring& topic)
{
    // Reopening first drops the earlier conversation and its DDE instance, whose handles would
    // otherwise be overwritten.
    Close();
    DWORD instance = 0;
    if (DdeInitializeW(&instance, DdeCallback, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR)
        return false;
    // Stored before connecting, so that Close can uninitialise the instance when DdeConnect fails.
    instance_ = instance;
    HSZ hService = DdeCreateStringHandleW(instance, service.c_str(), CP_WINUNICODE);
    HSZ hTopic = DdeCreateStringHandleW(instance, topic.c_str(), CP_WINUNICODE);
    conversation_ = DdeConnect(instance, hService, hTopic, nullptr);
    // The string handles serve only the connect, so they are freed whether or not it succeeded.
    DdeFreeStringHandle(instance, hService);
    DdeFreeStringHandle(instance, hTopic);
    if (!conversation_) {
        Close();
        return false;
    }
    return true;
}

bool DdeTextConversation::Poke(const std::wstring& item, const std::wstring& text)
{
    if (!conversation_)
        return false;
    std::string data = ToAnsi(text);
    HSZ hItem = DdeCreateStringHandleW(instance_, item.c_str(), CP_WINUNICODE);
    // The length includes the terminating NUL that CF_TEXT needs: "ab" goes out as 3 bytes. The
    // call blocks until the server answers or 10000 ms pass, and null means the poke failed.
    HDDEDATA done = DdeClientTransaction(reinterpret_cast<LPBYTE>(data.data()), DWORD(data.size() + 1),
                                         static_cast<HCONV>(conversation_), hItem, CF_TEXT, XTYP_POKE, 10000,
                                         nullptr);
    DdeFreeStringHandle(instance_, hItem);
    return done != nullptr;
}

void DdeTextConversation::Close()
{
    // The conversation lives inside the instance, so it is disconnected first. Both members are
    // then reset, which makes a second Close, such as the destructor's, do nothing.
    if (conversation_)
        DdeDisconnect(static_cast<HCONV>(conversation_));
    conversation_ = nullptr;
    if (instance_)
        DdeUninitialize(instance_);
    instance_ = 0;
}

} // namespace kx::os
