/*
 * Builds the shared data for the change document tests: SQL that creates and fills three tables,
 * the log definition matching them, and text fragments from which the expected documents are
 * joined. A test runs kSchema on a fresh DemoDb, calls Define(), takes a snapshot with RecStart(),
 * applies a case's edits and calls RecUpdate(); LastDocument() then fetches what was stored.
 * Comparison is by exact text, so the seeded rows, the definitions and the fragments have to be
 * changed together.
 */
#pragma once
// The small document of the change log tests: a head, lines and notes, with their rows, and
// the JSON pieces their change documents are made of.
#include "framework/change_log/db_log.h"

#include "../core/framework_db_fixture.h"

#include <QString>

namespace kx::test {

using namespace Qt::StringLiterals;

// A raw UTF-8 text: documents hold quotes and backslashes that escapes would hide.
inline QString J(const char* raw) { return QString::fromUtf8(raw); }

// Document D2 exists so that a snapshot or comparison reaching beyond the key D1 would show up as
// extra rows in the expected text. The second TL line holds NULLs in the text, memo and blob
// columns to cover how those are written.
inline const QString kSchema = J(R"(
CREATE TABLE TH (COMP_H NVARCHAR(3) NOT NULL, NO_H NVARCHAR(40) NOT NULL, NAM_H NVARCHAR(20),
  DAT_H DATETIME, AMT_H DECIMAL(18, 4), PRIMARY KEY (COMP_H, NO_H));
CREATE TABLE TL (COMP_L NVARCHAR(3) NOT NULL, NO_L NVARCHAR(40) NOT NULL, NN_L INT NOT NULL, SEQ_L INT,
  TXT_L NVARCHAR(20), QTY_L DECIMAL(18, 4), MEMO_L NTEXT, PIC_L IMAGE, PRIMARY KEY (COMP_L, NO_L, NN_L));
CREATE TABLE TN (COMP_N NVARCHAR(3) NOT NULL, NO_N NVARCHAR(40) NOT NULL, NN_N INT NOT NULL,
  NOTE_N NVARCHAR(40), PRIMARY KEY (COMP_N, NO_N, NN_N));
INSERT INTO TH VALUES (N'001', N'D1', N'甲', '2024-03-01 00:00:00', 100.5);
INSERT INTO TH VALUES (N'001', N'D2', N'乙', NULL, 7);
INSERT INTO TL VALUES (N'001', N'D1', 1, 1, N'a', 2, N'm1', x'01');
INSERT INTO TL VALUES (N'001', N'D1', 2, 2, NULL, 3, NULL, NULL);
INSERT INTO TL VALUES (N'001', N'D2', 1, 1, N'other', 1, NULL, NULL);
INSERT INTO TN VALUES (N'001', N'D1', 1, N'n1');
)");

// The order of the AddTable calls is the order of TableList in the stored document. TL names SEQ_L
// as its last argument, and the changed-fields documents then carry SEQ_L beside the keys even
// when it did not change; TN names no such field.
inline void Define(int mode)
{
    DBLog().Init(u"TST"_s, mode, false);
    DBLog().AddTable(u"TH"_s, u"頭檔"_s, 1, u"COMP_H,NO_H"_s, {}, {});
    DBLog()
        .AddTable(u"TL"_s, u"明細"_s, 2, u"COMP_L,NO_L"_s, u"NN_L"_s, u"SEQ_L"_s)
        .SetMasterTable(u"TH"_s, {});
    DBLog().AddTable(u"TN"_s, u"備註"_s, 2, u"COMP_N,NO_N"_s, u"NN_N"_s, {}).SetMasterTable(u"TH"_s, {});
}

// The highest SEQ_RD comes first, so entry 0 is the newest document. With no rows, value(0) gives
// an empty string, and the caller's comparison fails instead of reading out of range.
inline QString LastDocument(DemoDb& db)
{
    const QStringList docs = db.Column(u"select TXT_RD from RCLD order by SEQ_RD desc"_s);
    return docs.value(0);
}

// %1 takes the mode, and RCmd 3 matches the 3 that CheckDocument() passes to RecStart. The text
// stops inside the TableList array, so each case has to close the array and the outer object
// itself.
inline const QString kHead = J(
    R"({"RTYP":"TST","RMode":%1,"RCmd":3,"RVer":1,"KeyValues":[{"Value":"001"},{"Value":"D1"}],"TableList":[)");
// The table pieces leave their object open: a case appends the Delete, Insert or Edit arrays it
// expects, then the Modify flag and the closing brace.
inline const QString kTH = J(
    R"({"Table":"TH","Caption":"頭檔","MKeyFields":["COMP_H","NO_H"],"CKeyFields":[])");
inline const QString kTL = J(
    R"({"Table":"TL","Caption":"明細","MKeyFields":["COMP_L","NO_L"],"CKeyFields":["NN_L"])");
inline const QString kTN = J(
    R"({"Table":"TN","Caption":"備註","MKeyFields":["COMP_N","NO_N"],"CKeyFields":["NN_N"])");
// PIC_L is absent although the row has a blob: the documents list no blob column.
inline const QString kTL1 = J(
    R"({"COMP_L":"001","NO_L":"D1","NN_L":1,"SEQ_L":1,"TXT_L":"a","QTY_L":2,"MEMO_L":"m1"})");
// NULL text and memo appear as "" here, whereas a text emptied by an edit appears as null in the
// After part of the edits case. The two forms are not interchangeable in expected text.
inline const QString kTL2 = J(
    R"({"COMP_L":"001","NO_L":"D1","NN_L":2,"SEQ_L":2,"TXT_L":"","QTY_L":3,"MEMO_L":""})");
inline const QString kTN1 = J(R"({"COMP_N":"001","NO_N":"D1","NN_N":1,"NOTE_N":"n1"})");
// A date at midnight is written without its time; the edits case shows 13:45:00 being kept.
inline const QString kTH1 = J(
    R"({"COMP_H":"001","NO_H":"D1","NAM_H":"甲","DAT_H":"2024-03-01","AMT_H":100.5})");

// The table of edits and the documents they give: mode, edit statements, stored text.
inline void AddDocumentCases()
{
    // CheckDocument() fetches these columns by name and type, so a renamed column needs the same
    // change there.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QString>("expected");

    // Even without edits a document is stored, with no row arrays and every flag false.
    // CheckDocument() derives the expected Modify state from whether the text ends in
    // "Modify":false}, so the outer flag must stay last.
    QTest::newRow("unchanged, changed-fields mode") << 1 << QStringList{}
                                                    << kHead.arg(1) + kTH + u",\"Modify\":false},"_s + kTL
            + u",\"Modify\":false},"_s + kTN + u",\"Modify\":false}],\"Modify\":false}"_s;

    // A head date gains a time, a text is emptied, a memo filled, a blob alone changed, a
    // note deleted and one with a backslash and a quote inserted, a line added.
    QTest::newRow("edits, changed-fields mode")
        << 1
        << QStringList{u"update TH set DAT_H='2024-03-02 13:45:00' where NO_H=N'D1'"_s,
                       u"update TL set TXT_L=N'' where NO_L=N'D1' and NN_L=1"_s,
                       u"update TL set MEMO_L=N'm2', PIC_L=x'02' where NO_L=N'D1' and NN_L=2"_s,
                       u"update TL set PIC_L=x'03' where NO_L=N'D1' and NN_L=1"_s,
                       u"delete from TN where NO_N=N'D1'"_s,
                       u"insert into TN values (N'001', N'D1', 2, N'x\\y\"z')"_s,
                       u"insert into TL (COMP_L, NO_L, NN_L, SEQ_L, QTY_L) values (N'001', N'D1', 3, 3, 1.25)"_s}
        << kHead.arg(1) + kTH
            + J(R"(,"Edit":[{"Before":{"COMP_H":"001","NO_H":"D1","DAT_H":"2024-03-01"},"After":{"COMP_H":"001","NO_H":"D1","DAT_H":"2024-03-02 13:45:00"}}],"Modify":true},)")
            + kTL
            + J(R"(,"Insert":[{"COMP_L":"001","NO_L":"D1","NN_L":3,"SEQ_L":3,"TXT_L":"","QTY_L":1.25,"MEMO_L":""}],"Edit":[{"Before":{"COMP_L":"001","NO_L":"D1","NN_L":1,"SEQ_L":1,"TXT_L":"a"},"After":{"COMP_L":"001","NO_L":"D1","NN_L":1,"SEQ_L":1,"TXT_L":null}},{"Before":{"COMP_L":"001","NO_L":"D1","NN_L":2,"SEQ_L":2,"MEMO_L":""},"After":{"COMP_L":"001","NO_L":"D1","NN_L":2,"SEQ_L":2,"MEMO_L":"m2"}}],"Modify":true},)")
            + kTN + u",\"Delete\":["_s + kTN1
            + J(R"(],"Insert":[{"COMP_N":"001","NO_N":"D1","NN_N":2,"NOTE_N":"x\\y\"z"}],"Modify":true}],"Modify":true})");

    // Only the note is edited, yet TH and TL rows are listed with equal Before and After, and
    // their Modify flags are true. Replacing n1 by n2 touches just the note text, since no other
    // part of that row contains a lower-case n1.
    QTest::newRow("whole-row mode lists every row")
        << 2 << QStringList{u"update TN set NOTE_N=N'n2' where NO_N=N'D1'"_s}
        << kHead.arg(2) + kTH + u",\"Edit\":[{\"Before\":"_s + kTH1 + u",\"After\":"_s + kTH1
            + u"}],\"Modify\":true},"_s + kTL + u",\"Edit\":[{\"Before\":"_s + kTL1 + u",\"After\":"_s + kTL1
            + u"},{\"Before\":"_s + kTL2 + u",\"After\":"_s + kTL2 + u"}],\"Modify\":true},"_s + kTN
            + u",\"Edit\":[{\"Before\":"_s + kTN1 + u",\"After\":"_s + QString(kTN1).replace(u"n1"_s, u"n2"_s)
            + u"}],\"Modify\":true}],\"Modify\":true}"_s;

    // Deleted rows are listed with all their logged fields even in changed-fields mode. The tables
    // follow the order of Define(), not the order of the delete statements, which start with the
    // notes.
    QTest::newRow("document deleted as a whole")
        << 1
        << QStringList{u"delete from TN where NO_N=N'D1'"_s, u"delete from TL where NO_L=N'D1'"_s,
                       u"delete from TH where NO_H=N'D1'"_s}
        << kHead.arg(1) + kTH + u",\"Delete\":["_s + kTH1 + u"],\"Modify\":true},"_s + kTL
            + u",\"Delete\":["_s + kTL1 + u","_s + kTL2 + u"],\"Modify\":true},"_s + kTN + u",\"Delete\":["_s
            + kTN1 + u"],\"Modify\":true}],\"Modify\":true}"_s;
}

} // namespace kx::test
