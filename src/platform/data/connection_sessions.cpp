#include "platform/data/connection_sessions.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlQuery>
#include <QSysInfo>
#include <QVariant>

#include <atomic>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <signal.h>
#endif

namespace kx {

namespace {

bool ProcessAlive(qint64 pid) {
  if (pid <= 0) return false;
#ifdef _WIN32
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
  DWORD code = 0;
  const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
  CloseHandle(process);
  return running;
#else
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
#endif
}

void SweepDeadSessions(const QSqlDatabase& db, const QString& host) {
  QSqlQuery rows(db);
  rows.prepare(QStringLiteral("SELECT spid, hostprocess FROM kx_sysprocesses WHERE hostname=?"));
  rows.addBindValue(host);
  if (!rows.exec()) return;
  QList<qint64> dead;
  while (rows.next()) {
    if (!ProcessAlive(rows.value(1).toLongLong())) dead.append(rows.value(0).toLongLong());
  }
  rows.finish();
  for (qint64 spid : dead) {
    QSqlQuery remove(db);
    remove.prepare(QStringLiteral("DELETE FROM kx_sysprocesses WHERE spid=?"));
    remove.addBindValue(spid);
    remove.exec();
  }
}

std::atomic<qint64> g_privateSpid{1'000'000};

}  // namespace

SqliteSession RegisterSqliteSession(const QSqlDatabase& db) {
  QSqlQuery query(db);
  const bool ready = query.exec(QStringLiteral(
      "CREATE TABLE IF NOT EXISTS kx_sysprocesses (spid INTEGER PRIMARY KEY, "
      "hostname TEXT NOT NULL, hostprocess INTEGER NOT NULL, login_time TEXT NOT NULL)"));
  if (ready) {
    const QString host = QSysInfo::machineHostName();
    SweepDeadSessions(db, host);
    query.prepare(QStringLiteral(
        "INSERT INTO kx_sysprocesses (hostname, hostprocess, login_time) VALUES (?, ?, ?)"));
    query.addBindValue(host);
    query.addBindValue(QCoreApplication::applicationPid());
    query.addBindValue(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    if (query.exec()) {
      const qint64 spid = query.lastInsertId().toLongLong();
      if (spid > 0) return SqliteSession{spid, true};
    }
  }
  return SqliteSession{++g_privateSpid, false};
}

void UnregisterSqliteSession(const QSqlDatabase& db, const SqliteSession& session) {
  if (!session.registered) return;
  QSqlQuery query(db);
  query.prepare(QStringLiteral("DELETE FROM kx_sysprocesses WHERE spid=?"));
  query.addBindValue(session.spid);
  query.exec();
}

}  // namespace kx
