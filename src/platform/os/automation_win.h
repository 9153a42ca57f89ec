#pragma once
// Late-bound automation calls (IDispatch by member name), so no type library or vendor header
// is needed. Windows only; included by the *_win.cpp halves.
#include <windows.h>
#include <oleauto.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace kx::os::automation {

inline std::string Narrow(const std::wstring& s)
{
    if (s.empty())
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, s.c_str(), int(s.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, s.c_str(), int(s.size()), out.data(), n, nullptr, nullptr);
    return out;
}

inline std::wstring Widen(const std::string& s)
{
    if (s.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.c_str(), int(s.size()), nullptr, 0);
    std::wstring out(std::size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.c_str(), int(s.size()), out.data(), n);
    return out;
}

// The system's ANSI code page form of a text, as older mail and DDE interfaces want it.
inline std::string ToAnsi(const std::wstring& s)
{
    if (s.empty())
        return {};
    const int n = WideCharToMultiByte(CP_ACP, 0, s.c_str(), int(s.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, s.c_str(), int(s.size()), out.data(), n, nullptr, nullptr);
    return out;
}

[[noreturn]] inline void Fail(const wchar_t* what, HRESULT hr, const EXCEPINFO* info = nullptr)
{
    std::wstring text = what;
    if (info && info->bstrDescription)
        text += std::wstring(L": ") + info->bstrDescription;
    char code[32];
    wsprintfA(code, " (0x%08lX)", static_cast<unsigned long>(hr));
    throw std::runtime_error(Narrow(text) + code);
}

inline VARIANT Text(const std::wstring& s)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocStringLen(s.c_str(), UINT(s.size()));
    return v;
}

inline VARIANT Object(IDispatch* object)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_DISPATCH;
    v.pdispVal = object;
    if (object)
        object->AddRef();
    return v;
}

// Calls member of object (a method, or a property get/put by kind) with args in natural order;
// the arguments are cleared afterwards.
inline VARIANT Invoke(IDispatch* object, WORD kind, const wchar_t* member, std::vector<VARIANT> args = {})
{
    DISPID id = 0;
    LPOLESTR name = const_cast<LPOLESTR>(member);
    HRESULT hr = object->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr))
        Fail(member, hr);
    std::vector<VARIANT> reversed(args.rbegin(), args.rend()); // IDispatch takes them last first
    DISPPARAMS params{reversed.data(), nullptr, UINT(reversed.size()), 0};
    DISPID named = DISPID_PROPERTYPUT;
    if (kind == DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &named;
        params.cNamedArgs = 1;
    }
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO info{};
    hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &params,
                        kind == DISPATCH_PROPERTYPUT ? nullptr : &result, &info, nullptr);
    for (VARIANT& v : args)
        VariantClear(&v);
    if (FAILED(hr)) {
        Fail(member, hr, &info);
    }
    return result;
}

inline void Put(IDispatch* object, const wchar_t* member, VARIANT value)
{
    Invoke(object, DISPATCH_PROPERTYPUT, member, {value});
}

// A property or method result that is an object; the caller releases it.
inline IDispatch* GetObject(IDispatch* object, const wchar_t* member, std::vector<VARIANT> args = {},
                            WORD kind = DISPATCH_PROPERTYGET | DISPATCH_METHOD)
{
    VARIANT v = Invoke(object, kind, member, std::move(args));
    if (v.vt != VT_DISPATCH || !v.pdispVal) {
        VariantClear(&v);
        Fail(member, E_NOINTERFACE);
    }
    return v.pdispVal;
}

// Releases an interface when the scope ends.
struct Released {
    IDispatch* p = nullptr;
    ~Released()
    {
        if (p)
            p->Release();
    }
};

} // namespace kx::os::automation
