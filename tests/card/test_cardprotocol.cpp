/*
 * Checks the CardProtocol functions with no terminal and no database. It covers the request text
 * built for payments and reports, the end-of-reply test, reply parsing and its error texts, and
 * the code-to-text tables. It also covers the approval test, PAN masking, and
 * CardReport::FromReply, which turns a reply's XML field and count fields into a titled list of
 * label/value rows. Messages are "field=value" lines, and a reply ends at the line "99=0".
 */
#include "card/cardprotocol.h"
#include "card/cardreport.h"

#include <QTest>

using namespace CardProtocol;

/// The card terminal's message format, headless: request bytes, reply
/// parsing, the code tables and the card report read from a reply.
class TestCardProtocol : public QObject {
    Q_OBJECT

private slots:
    void request_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("cashback");
        QTest::addColumn<QByteArray>("expected");
        // Field 1 carries the first argument (7) and field 2 the transaction type. Field 3 is the
        // amount with trailing zeros dropped. Field 4 appears only when there is cash back. The
        // lines are joined by CR LF, and there is no newline after "99=0".
        QTest::newRow("payment 12.50") << int(Payment) << 12.50 << 0.0 << QByteArray("1=7\r\n2=0\r\n3=12.5\r\n99=0");
        QTest::newRow("cash back") << int(Payment) << 10.00 << 5.00 << QByteArray("1=7\r\n2=0\r\n3=10\r\n4=5\r\n99=0");
        QTest::newRow("pence") << int(Payment) << 0.07 << 0.0 << QByteArray("1=7\r\n2=0\r\n3=0.07\r\n99=0");
        // 0.1 + 0.2 is 0.30000000000000004 as a double. The request must still say 0.3, so the
        // binary noise never reaches the terminal.
        QTest::newRow("binary hair") << int(Payment) << 0.1 + 0.2 << 0.0 << QByteArray("1=7\r\n2=0\r\n3=0.3\r\n99=0");
        QTest::newRow("X report") << int(XReport) << 0.0 << 0.0 << QByteArray("1=7\r\n2=36\r\n3=0\r\n99=0");
        // A Z report sends "3=0" and no field 4 even though 5.0 and 2.0 are passed.
        QTest::newRow("Z report ignores amounts") << int(ZReport) << 5.0 << 2.0 << QByteArray("1=7\r\n2=37\r\n3=0\r\n99=0");
    }
    void request()
    {
        QFETCH(int, type);
        QFETCH(double, amount);
        QFETCH(double, cashback);
        QFETCH(QByteArray, expected);
        QCOMPARE(BuildRequest(7, TransactionType(type), amount, cashback), expected);
    }

    void replyComplete_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("complete");
        // A reply is complete only when a whole line is exactly "99=0". "199=0" and "99=05" are a
        // different field and value, and "99=0" inside a value does not count. A trailing newline
        // is allowed.
        QTest::newRow("CR LF") << QByteArray("3=1\r\n99=0") << true;
        QTest::newRow("LF") << QByteArray("3=1\n99=0\n") << true;
        QTest::newRow("alone") << QByteArray("99=0") << true;
        QTest::newRow("not yet") << QByteArray("3=1\r\n99=") << false;
        QTest::newRow("field 199") << QByteArray("3=1\r\n199=0") << false;
        QTest::newRow("value 99=0 inside") << QByteArray("34=x 99=0") << false;
        QTest::newRow("99=05") << QByteArray("3=1\r\n99=05") << false;
    }
    void replyComplete()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, complete);
        QCOMPARE(ReplyComplete(text), complete);
    }

    void parse_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("field3");
        QTest::addColumn<QString>("field34");
        QTest::addColumn<QString>("error");
        const QString none;
        // The value is everything after the first '=', so "Sign=here" keeps its own '='. Parsing
        // stops at "99=0" and ignores anything after it. It still succeeds when the end line is
        // missing.
        QTest::newRow("CR LF") << QByteArray("3=1\r\n34=Sign=here\r\n99=0") << true << "1" << "Sign=here" << none;
        QTest::newRow("LF only") << QByteArray("3=1\n34=Sign\n99=0") << true << "1" << "Sign" << none;
        QTest::newRow("no 99=0") << QByteArray("3=4\r\n34=x") << true << "4" << "x" << none;
        QTest::newRow("stops at 99=0") << QByteArray("3=1\r\n99=0\r\n3=4\r\ngarbage") << true << "1" << none << none;
        // Field numbers 0 and 100 are the accepted bounds. 101, -1, non-numbers and a number too
        // large for an integer are all rejected.
        QTest::newRow("field 0 and 100") << QByteArray("0=a\r\n100=b\r\n3=2\r\n99=0") << true << "2" << none << none;
        QTest::newRow("empty value") << QByteArray("3=\r\n99=0") << true << none << none << none;
        QTest::newRow("no =") << QByteArray("3=1\r\nhello 4761739001010010\r\n99=0") << false << none << none
                              << "Line 2 of the card terminal's reply has no \"=\"";
        QTest::newRow("field 101") << QByteArray("101=x\r\n99=0") << false << none << none
                                   << "Line 1 of the card terminal's reply has no field number from 0 to 100";
        QTest::newRow("negative") << QByteArray("3=1\r\n-1=x") << false << none << none
                                  << "Line 2 of the card terminal's reply has no field number from 0 to 100";
        QTest::newRow("not a number") << QByteArray("x3=1") << false << none << none
                                      << "Line 1 of the card terminal's reply has no field number from 0 to 100";
        QTest::newRow("huge number") << QByteArray("99999999999999999999=1") << false << none << none
                                     << "Line 1 of the card terminal's reply has no field number from 0 to 100";
        // An empty line counts as a line with no '='. Error texts number the lines from 1.
        QTest::newRow("empty line") << QByteArray("3=1\r\n\r\n99=0") << false << none << none
                                    << "Line 2 of the card terminal's reply has no \"=\"";
    }
    void parse()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, ok);
        QFETCH(QString, field3);
        QFETCH(QString, field34);
        QFETCH(QString, error);
        CardReply reply;
        // Field 34 is set in advance. Rows that expect an empty field34 then prove that parse
        // clears whatever an earlier reply left behind.
        reply.setField(34, QStringLiteral("left from the last reply"));
        QString why;
        QCOMPARE(CardReply::parse(text, &reply, &why), ok);
        QCOMPARE(why, error);
        if (ok) {
            QCOMPARE(reply.field(3), field3);
            QCOMPARE(reply.field(34), field34);
        }
    }

    void codes_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        // The lookups match text exactly. "01", "" and an unpadded scheme "4" fall through to
        // "Result Code Not Implemented" with the code appended.
        QTest::newRow("approved") << "result" << "1" << "Approved Online";
        QTest::newRow("referral") << "result" << "3" << "Approved Referral";
        QTest::newRow("declined") << "result" << "4" << "Declined Online";
        QTest::newRow("AVS") << "result" << "50" << "AVS Details Required";
        QTest::newRow("99") << "result" << "99" << "Result Code Not Implemented 99";
        QTest::newRow("01 is not 1") << "result" << "01" << "Result Code Not Implemented 01";
        QTest::newRow("empty result") << "result" << "" << "Result Code Not Implemented ";
        QTest::newRow("pin") << "verification" << "2" << "Pin Verified";
        QTest::newRow("signature and pin") << "verification" << "10" << "Signature And Pin Verified";
        QTest::newRow("verification 3") << "verification" << "3" << "Result Code Not Implemented 3";
        QTest::newRow("visa") << "scheme" << "004" << "Visa";
        QTest::newRow("duet") << "scheme" << "015" << "Duet";
        QTest::newRow("scheme 4") << "scheme" << "4" << "Result Code Not Implemented 4";
    }
    void codes()
    {
        QFETCH(QString, table);
        QFETCH(QString, code);
        QFETCH(QString, text);
        const QString got = table == QLatin1String("result") ? CardResultText(code)
            : table == QLatin1String("verification")         ? CardVerificationText(code)
                                                              : CardSchemeName(code);
        QCOMPARE(got, text);
    }

    void approved()
    {
        // Only the exact strings "1", "2" and "3" count as approved. "01", " 1" and "" are not.
        const QStringList yes{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
        for (const char* code : {"0", "1", "2", "3", "4", "01", " 1", ""})
            QCOMPARE(IsApproved(QString::fromLatin1(code)), yes.contains(QString::fromLatin1(code)));
    }

    void maskPan_data()
    {
        QTest::addColumn<QString>("pan");
        QTest::addColumn<QString>("masked");
        // Every character except the last four is replaced by '*', and spaces stay in place. Text
        // already masked is left unchanged. Text of four characters or fewer, such as "123" or "",
        // comes back as it was.
        QTest::newRow("16 digits") << "4761739001010010" << "************0010";
        QTest::newRow("spaced") << "4761 7390 0101 0010" << "**** **** **** 0010";
        QTest::newRow("masked already") << "************0010" << "************0010";
        QTest::newRow("short") << "123" << "123";
        QTest::newRow("empty") << "" << "";
    }
    void maskPan()
    {
        QFETCH(QString, pan);
        QFETCH(QString, masked);
        QCOMPARE(MaskPan(pan), masked);
    }

    void report_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<bool>("z");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("rows"); // "label|value"
        QTest::addColumn<QString>("error");
        // One block per card scheme. Totals arrive in pence: 250 → 2.50, 123456 → 1234.56, 7 →
        // 0.07.
        const QString block = QStringLiteral("<Report><CardScheme>%1</CardScheme><CreditCount>1</CreditCount>"
                                             "<DebitCount>%2</DebitCount><CreditTotals>250</CreditTotals>"
                                             "<DebitTotals>%3</DebitTotals></Report>");
        // The head rows come from reply fields set in report(): 25=12 is the batch, 16=3 and 17=0
        // are the counts, 18=123456 → 1234.56 and 19=5 → 0.05. A "|" row is an empty spacer row.
        const QStringList head{"Batch No : 12|", "|", "Total Sale Count :|3", "|", "Total Refund Count :|0", "|",
                               "Total Sale Amount :|1234.56", "|", "Total Refund Amount :|0.05"};
        // ReportDate 05062012 becomes the title date 05/06/2012. The z flag picks XReport or
        // ZReport.
        QTest::newRow("two schemes")
            << "<CardReport><ReportDate>05062012</ReportDate>" + block.arg("004").arg(2).arg(123456)
                   + block.arg("005").arg(1).arg(7) + "</CardReport>"
            << false << "Credit/Debit Card XReport : 05/06/2012"
            << head + QStringList{"|", "004|", "Credit Count :|1", "Debit Count :|2", "Credit Totals :|2.50",
                                  "Debit Totals :|1234.56", "|", "005|", "Credit Count :|1", "Debit Count :|1",
                                  "Credit Totals :|2.50", "Debit Totals :|0.07"}
            << QString();
        QTest::newRow("no schemes, Z") << "<CardReport><ReportDate>13122026</ReportDate></CardReport>" << true
                                       << "Credit/Debit Card ZReport : 13/12/2026" << head << QString();
        // Truncated XML. "*" marks the rows where only the parser's own position text is checked.
        QTest::newRow("does not parse") << "<CardReport><ReportDate>" << false << QString() << QStringList()
                                        << "*"; // the parser's own reason

        QTest::newRow("no date") << "<CardReport/>" << false << QString() << QStringList()
                                 << "the report has no ReportDate";
        // A single block missing DebitTotals makes the whole report fail.
        QTest::newRow("block lacks a total")
            << "<CardReport><ReportDate>05062012</ReportDate><Report><CardScheme>004</CardScheme>"
               "<CreditCount>1</CreditCount><DebitCount>1</DebitCount><CreditTotals>1</CreditTotals></Report></CardReport>"
            << false << QString() << QStringList() << "the report has no DebitTotals";
    }
    void report()
    {
        QFETCH(QString, xml);
        QFETCH(bool, z);
        QFETCH(QString, title);
        QFETCH(QStringList, rows);
        QFETCH(QString, error);
        CardReply reply;
        reply.setField(16, QStringLiteral("3"));
        reply.setField(17, QStringLiteral("0"));
        reply.setField(18, QStringLiteral("123456"));
        reply.setField(19, QStringLiteral("5"));
        reply.setField(25, QStringLiteral("12"));
        reply.setField(48, xml);
        CardReport report;
        QString why;
        // FromReply returns true exactly when no error is expected. On failure the title, the rows
        // and z all stay at their defaults.
        QCOMPARE(CardReport::FromReply(reply, z, &report, &why), error.isEmpty());
        if (error == QLatin1String("*"))
            QVERIFY2(why.contains(QLatin1String("line 1")), qPrintable(why));
        else
            QCOMPARE(why, error);
        QCOMPARE(report.title, title);
        QStringList got;
        for (const CardReportRow& row : report.rows)
            got << row.label + QLatin1Char('|') + row.value;
        QCOMPARE(got, rows);
        QCOMPARE(report.z, error.isEmpty() && z);
    }
};

QTEST_GUILESS_MAIN(TestCardProtocol)
#include "test_cardprotocol.moc"
