#include "platform/data/connection_functions.h"

#include "platform/data/database_error.h"
#include "platform/data/query_column.h"
#include "platform/data/sqlite_collations.h"
#include "platform/data/tsql_like.h"

#include <QByteArray>
#include <QDateTime>
#include <QSqlDriver>
#include <QString>
#include <QVariant>

#include <sqlite3.h>

namespace kx {

namespace {

QString TextArg(sqlite3_value* value) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
  return text == nullptr ? QString() : QString::fromUtf8(text, sqlite3_value_bytes(value));
}

void ResultText(sqlite3_context* context, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  sqlite3_result_text(context, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

void Spid(sqlite3_context* context, int, sqlite3_value**) {
  sqlite3_result_int64(context, *static_cast<const qint64*>(sqlite3_user_data(context)));
}

void GetDate(sqlite3_context* context, int, sqlite3_value**) {
  ResultText(context, DateTimeToStorage(QDateTime::currentDateTime()));
}

// T-SQL LEN: characters without the trailing blanks.
void Len(sqlite3_context* context, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  QString text = TextArg(argv[0]);
  qsizetype end = text.size();
  while (end > 0 && text[end - 1] == u' ') --end;
  sqlite3_result_int64(context, end);
}

// The ERP's product name function: the name, and on a second line its specification text when the
// product has one. NULL for an unknown product.
void LookProName(sqlite3_context* context, int, sqlite3_value** argv) {
  sqlite3* db = sqlite3_context_db_handle(context);
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT NAM_P, SPEC_P FROM PRO WHERE COMP_P=?1 AND NUM_P=?2", -1,
                         &statement, nullptr) != SQLITE_OK) {
    sqlite3_result_error(context, sqlite3_errmsg(db), -1);
    return;
  }
  sqlite3_bind_value(statement, 1, argv[0]);
  sqlite3_bind_value(statement, 2, argv[1]);
  const int step = sqlite3_step(statement);
  if (step == SQLITE_ROW) {
    const QString name = TextArg(sqlite3_column_value(statement, 0));
    const QString spec = TextArg(sqlite3_column_value(statement, 1)).trimmed();
    ResultText(context, spec.isEmpty() ? name : name + QStringLiteral("\r\n") + spec);
  } else if (step == SQLITE_DONE) {
    sqlite3_result_null(context);
  } else {
    sqlite3_result_error(context, sqlite3_errmsg(db), -1);
  }
  sqlite3_finalize(statement);
}

struct Function {
  const char* name;
  int arguments;
  void (*call)(sqlite3_context*, int, sqlite3_value**);
};

const Function kFunctions[] = {
    {"kx_spid", 0, Spid},
    {"getdate", 0, GetDate},
    {"len", 1, Len},
    {"fx_LookProName", 2, LookProName},
};

}  // namespace

void RegisterSqliteFunctions(const QSqlDatabase& db, const qint64* spid) {
  const QVariant handle = db.driver() != nullptr ? db.driver()->handle() : QVariant();
  if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
    throw DatabaseError(QStringLiteral(u"無法取得 SQLite 連線代碼，不能登錄函數"));
  sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData());
  for (const Function& function : kFunctions) {
    const int result = sqlite3_create_function_v2(
        connection, function.name, function.arguments, SQLITE_UTF8,
        const_cast<qint64*>(spid), function.call, nullptr, nullptr, nullptr);
    if (result != SQLITE_OK)
      throw DatabaseError(QStringLiteral(u"SQLite 函數 %1 登錄失敗：%2")
                              .arg(QString::fromUtf8(function.name),
                                   QString::fromUtf8(sqlite3_errmsg(connection))));
  }
  if (!RegisterSqliteCollations(connection) || !RegisterTsqlLike(connection))
    throw DatabaseError(QStringLiteral(u"SQLite 比較規則登錄失敗：%1")
                            .arg(QString::fromUtf8(sqlite3_errmsg(connection))));
}

}  // namespace kx
