#pragma once
// A framework session for one test: company, program and user set (so layouts are stored and
// read), the layout options read afresh, and the earlier values back afterwards.
#include "framework/core/layout_store.h"
#include "framework/core/session.h"

#include <QString>

namespace kx::test {

class SessionFor {
public:
    SessionFor(const QString& company, const QString& program, int user)
        : company_(CompCode), program_(PrgId), user_(UserNo)
    {
        CompCode = company;
        PrgId = program;
        UserNo = user;
        ResetLayoutOptions();
    }
    ~SessionFor()
    {
        CompCode = company_;
        PrgId = program_;
        UserNo = user_;
        ResetLayoutOptions();
    }
    SessionFor(const SessionFor&) = delete;
    SessionFor& operator=(const SessionFor&) = delete;

private:
    QString company_, program_;
    int user_;
};

} // namespace kx::test
