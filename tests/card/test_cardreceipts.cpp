/*
 * Drives CardReceipts against a RecordingPrinter 56 characters wide. A payment reply is built
 * field by field, and the printed lines are compared after trimming. A receipt prints twice, as
 * the customer copy and then the merchant copy. The signature block appears only for verification
 * methods that need it. The report prints once with a larger heading. A printer fault fails the
 * print with one error and keeps no document.
 */
#include "card/cardreceipts.h"
#include "card/cardreport.h"
#include "devices/recordingprinter.h"
#include "testdatabase.h"

#include <QTest>

using CardProtocol::CardReply;

namespace {
// A reply as the terminal gives it for a payment.
CardReply paymentReply(const QString& verification)
{
    CardReply r;
    const QList<QPair<int, const char*>> fields{
        {3, "1"},          {4, "A12345"},        {5, "4761739001010010"}, {8, "05062012"},
        {9, "093005"},     {12, "21234567"},     {13, "22345678"},         {21, "000042"},
        {22, "High St"},   {23, "CORNER SHOP"},  {29, "A0000000031010"},   {34, "Please debit my account"},
        {37, "0914"},      {60, "005"}};
    for (const auto& [n, v] : fields)
        r.setField(n, QString::fromLatin1(v));
    // Only the verification code in field 14 varies between cases.
    r.setField(14, verification);
    return r;
}
} // namespace

/// The card receipt and the card report on paper, laid out on a recording
/// printer 56 characters wide.
class TestCardReceipts : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("card_receipts")}; // for the messages and log only
    std::unique_ptr<RecordingPrinter> printer;
    std::unique_ptr<CardReceipts> receipts;
    static constexpr int Width = 56;

    // Trimming removes centring and padding so that only the words are compared.
    static QStringList trimmed(const QStringList& lines)
    {
        QStringList out;
        for (const QString& line : lines)
            out << line.trimmed();
        return out;
    }

private slots:
    void init()
    {
        printer = std::make_unique<RecordingPrinter>(Width);
        // A fresh printer and receipts for every case keep documents from one case out of the
        // next.
        receipts = std::make_unique<CardReceipts>(t.till(), *printer);
        t.messages().clear();
    }

    void receipt_data()
    {
        QTest::addColumn<QString>("verification");
        QTest::addColumn<bool>("signature");
        QTest::addColumn<QString>("method");
        // The signature block prints for codes 1 and 10. An unknown code 11 prints the lookup's
        // fallback text.
        QTest::newRow("signature") << "1" << true << "Signature Verified";
        QTest::newRow("pin") << "2" << false << "Pin Verified";
        QTest::newRow("signature and pin") << "10" << true << "Signature And Pin Verified";
        QTest::newRow("no cvm") << "8" << false << "No CVM";
        QTest::newRow("unknown") << "11" << false << "Result Code Not Implemented 11";
    }
    void receipt()
    {
        QFETCH(QString, verification);
        QFETCH(bool, signature);
        QFETCH(QString, method);
        receipts->PrintCardReceipt(paymentReply(verification), 12.5, 0);
        QCOMPARE(printer->documents.size(), 2);
        // Derived lines: date 05062012 → 05/06/2012, time 093005 → 09:30:05, expiry 0914 → 09/14,
        // and the PAN masked down to its last four digits. The first line is the scheme name
        // looked up from field 60.
        const QStringList body{"Mastercard",
                               "Date (DD/MM/YYYY) : 05/06/2012",
                               "Time : 09:30:05",
                               "AID : A0000000031010",
                               "PAN : ************0010",
                               "Authorisation Code : A12345",
                               "EFT Sequence No : 000042",
                               "Merchant ID : 21234567",
                               "Terminal ID : 22345678",
                               "Expiry Date : 09/14",
                               "Verification Method : " + method};
        const QStringList copies{"Customer Copy", "Merchant Copy"};
        for (int i = 0; i < 2; ++i) {
            QStringList expected{"CORNER SHOP", "High St", "", copies[i], ""};
            // 12.5 prints as "12.50", and the result text comes from field 3 = "1".
            expected << body << "" << "Amount : 12.50" << "" << "" << "Approved Online";
            if (signature)
                expected << "" << "Please debit my account" << "" << "" << ""
                         << ".................................." << "Cardholder Signature";
            expected << "" << "" << "Thank You";
            QCOMPARE(trimmed(printer->documents[i].texts()), expected);
        }
        QCOMPARE(t.messages().all(), QStringList());
    }

    void fontSizes()
    {
        receipts->PrintCardReceipt(paymentReply(QStringLiteral("2")), 1, 0);
        const auto& lines = printer->documents.first().lines;
        // The shop name prints at 12 points and the next line at 10, and no line is bold.
        QCOMPARE(lines.at(0).fontSize, 12.0);
        QCOMPARE(lines.at(1).fontSize, 10.0);
        for (const auto& line : lines)
            QVERIFY(!line.bold);
    }

    void report()
    {
        CardReport r;
        r.z = true;
        r.date = QStringLiteral("05/06/2012");
        r.rows = {{QStringLiteral("Batch No : 3"), QString()},
                  {},
                  {QStringLiteral("Total Sale Amount :"), QStringLiteral("1234.56")}};
        QVERIFY(receipts->PrintCardReport(r));
        QCOMPARE(printer->documents.size(), 1);
        const QStringList lines = printer->documents.first().texts();
        // The label is padded to Width - 7 so that the 7-character "1234.56" ends exactly at
        // column 56.
        QCOMPARE(trimmed(lines), (QStringList{"Credit/Debit Card", "Z Report", "", "Report Date : 05/06/2012", "",
                                              "Batch No : 3", "", QStringLiteral("Total Sale Amount :").leftJustified(Width - 7) + "1234.56", "",
                                              "--End Of Report--", "", ""}));
        // The amount stands at the right edge.
        QCOMPARE(lines.at(7).size(), Width);
        // The report heading prints at 14 points.
        QCOMPARE(printer->documents.first().lines.first().fontSize, 14.0);
    }

    void printerFailure()
    {
        // The first line written fails, so no document is kept and one error is shown.
        printer->failNextLine(QStringLiteral("Printer offline"));
        CardReport r;
        r.date = QStringLiteral("05/06/2012");
        QVERIFY(!receipts->PrintCardReport(r));
        QCOMPARE(printer->documents.size(), 0);
        QCOMPARE(t.messages().errors().size(), 1);
    }
};

QTEST_MAIN(TestCardReceipts)
#include "test_cardreceipts.moc"
