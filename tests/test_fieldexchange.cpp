// Number fields of the dialogs: how values are shown, which texts read as numbers,
// and how a failing field is reported. Also the order of the dialogs' name lists.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

#include "dialogs/dialogstyle.h"
#include "dialogs/fieldexchange.h"
#include "dialogs/namelists.h"
#include "tests/dialogtest.h"

namespace {

// One table row: the value put in a field and the exact text expected, compared as a whole string
// so that a lost point or an extra digit fails.
struct RealFormat {
    double value;
    const char* shown;
};

TEST(FieldFormat, RealNumbersInGeneralFormWithThePointKept)
{
    // The form is chosen after rounding to 15 significant digits. From 0.1 up to below 1e15 a
    // number shows in fixed form, outside that range with an exponent: 0.1 stays "0.1", 0.05
    // becomes "5.e-02". The rows on both sides of each limit pin this down.
    const RealFormat cases[] = {
        {1, "1."},
        {2.5, "2.5"},
        {0, "0."},
        {-0.0, "0."}, // "-0." would not read back
        {-1, "-1."},
        {-2.5, "-2.5"},
        {10000, "10000."},
        {123456.789, "123456.789"},
        {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {0.09999999999999999, "0.1"}, // rounds up to the fixed range
        {0.05, "5.e-02"},
        {-0.05, "-5.e-02"},
        {1.5e-7, "1.5e-07"},
        {1e14, "100000000000000."},
        {999999999999999, "999999999999999."},
        {999999999999999.9, "1.e+15"}, // rounds up to the exponent range
        {1e15, "1.e+15"},
        {-1234567890123456789.0, "-1.23456789012346e+18"},
        {1e300, "1.e+300"},
    };
    for (const RealFormat& c : cases)
        EXPECT_EQ(FormatRealField(c.value).toStdString(), c.shown) << c.value;
}

TEST(FieldFormat, IntegersInPlainDecimal)
{
    EXPECT_EQ(FormatIntField(0), "0");
    EXPECT_EQ(FormatIntField(-17), "-17");
    // The smallest int has no positive counterpart, so a formatter that negates first and then
    // writes the digits would overflow here.
    EXPECT_EQ(FormatIntField(std::numeric_limits<int>::min()), "-2147483648");
}

TEST(FieldFormat, ValueLabelsInFixedForm)
{
    // The fourth decimal is 8, so the third rounds up from 3 to 4. Unlike the number fields,
    // labels keep trailing zeros and can show a value that is not a number.
    EXPECT_EQ(FormatFixed(6.15384615, 3), "6.154");
    EXPECT_EQ(FormatFixed(2, 2), "2.00");
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::quiet_NaN(), 3), "nan");
}

// When ok is false, value is a filler that is not compared.
struct IntParse {
    std::string text;
    bool ok;
    int value;
};

TEST(FieldParse, Integers)
{
    // Zero needs a text that begins with the digit 0: "00" passes, "-0" and "+0" do not. The last
    // row has 32 characters; cut at 31 it would lose its x and read as 1.
    const IntParse cases[] = {
        {"0", true, 0},
        {"00", true, 0},
        {"-0", false, 0},
        {"+0", false, 0},
        {"", false, 0},
        {" \t ", false, 0},
        {"-", false, 0},
        {" \t12\t ", true, 12},
        {"+5", true, 5},
        {"-17", true, -17},
        {"1x", false, 0},
        {"1 2", false, 0},
        {"1.0", false, 0},
        {"2147483647", true, 2147483647},
        {"2147483648", false, 0},
        {"-2147483648", true, std::numeric_limits<int>::min()},
        {"99999999999999999999999", false, 0},
        // At most 31 characters, blanks and tabs around them not counted; a longer
        // text is refused, never cut into another number.
        {" \t" + std::string(27, '0') + "1234\t ", true, 1234},
        {std::string(28, '0') + "1234", false, 0},
        {"1" + std::string(30, ' ') + "x", false, 0},
    };
    for (const IntParse& c : cases) {
        // No row expects -99, so finding it afterwards proves that a refused text left the
        // caller's variable untouched.
        int value = -99;
        EXPECT_EQ(ParseIntField(QString::fromStdString(c.text), value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : -99) << '"' << c.text << '"';
    }
}

struct RealParse {
    std::string text;
    bool ok;
    double value;
};

TEST(FieldParse, RealNumbers)
{
    // The rule for zero is the same as for integers: "0e5" passes, "-0" and ".0" fail, while "+.5"
    // passes because its result is not zero. Hexadecimal is accepted, the words nan and inf are
    // not.
    const RealParse cases[] = {
        {"0", true, 0},
        {"00", true, 0},
        {"0.0", true, 0},
        {"0e5", true, 0},
        {"-0", false, 0},
        {".0", false, 0},
        {"", false, 0},
        {"  ", false, 0},
        {" 2.5 ", true, 2.5},
        {"\t1e3", true, 1000},
        {"-1.5", true, -1.5},
        {"+.5", true, 0.5},
        {"1x", false, 0},
        {"1e", false, 0},
        {"1,5", false, 0},
        {"1 2", false, 0},
        {"0x10", true, 16},
        {"nan", false, 0},
        {"inf", false, 0},
        {"1e999", false, 0},  // overflows to infinity
        {"1e-999", false, 0}, // underflows to zero, written without a leading 0
        {"2.5" + std::string(28, ' ') + "x", false, 0},
        {" 1234567890123456789012345678901 ", true, 1234567890123456789012345678901.0},
        {"1234567890123456789012345678901"
         "2",
         false, 0},
    };
    for (const RealParse& c : cases) {
        double value = -99;
        EXPECT_EQ(ParseRealField(QString::fromStdString(c.text), value), c.ok) << '"' << c.text << '"';
        // The comparison is exact, so the parser has to return the same double as the compiler
        // does for the literal.
        EXPECT_EQ(value, c.ok ? c.value : -99) << '"' << c.text << '"';
    }
}

TEST(FieldParse, ShownValuesReadBack)
{
    // The largest doubles would round up out of range at 15 digits: they show exactly.
    const double largest = std::numeric_limits<double>::max();
    // At 15 digits this would be 1.79769313486232e+308, which is above the largest double and
    // could not be read back.
    EXPECT_EQ(FormatRealField(largest), "1.7976931348623157e+308");
    EXPECT_EQ(FormatRealField(std::nextafter(largest, 0.0)), "1.7976931348623155e+308");
    // Close to the limit, but its short form is still in range, so no extra digits appear.
    EXPECT_EQ(FormatRealField(1.7976931348623e308), "1.7976931348623e+308");
    // These values survive the 15 digits; 1.0 / 3, for example, would come back slightly
    // different. Negative zero is shown as "0." and passes because -0.0 equals 0.0.
    for (double value : {1.0, -2.5, 0.05, 1e15, 123456789.125, -0.0, 10000.0, largest, -largest,
                         std::nextafter(largest, 0.0), std::numeric_limits<double>::denorm_min()}) {
        double read = -99;
        ASSERT_TRUE(ParseRealField(FormatRealField(value), read)) << value;
        EXPECT_EQ(read, value);
    }
}

// A dialog of three fields read back in the order a, b, c.
class FieldReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialog.setObjectName("dialog");
        // The dialog is the parent and deletes the three fields, so the raw pointers need no
        // cleanup.
        a = new QLineEdit(&dialog);
        b = new QLineEdit(&dialog);
        c = new QLineEdit(&dialog);
        b->move(0, 30);
        c->move(0, 60);
        dialog.show();
        // Keyboard focus exists only in an active window. If activation fails, the assertion ends
        // the setup and the test body is skipped.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        a->setFocus();
    }

    // Reads the fields; a real, b an integer from 1 to 20000, c a name of at most 20
    // characters, not empty.
    bool Read()
    {
        // One reader serves all three fields and remembers a failure: later calls then neither
        // report nor store anything, and Ok tells whether all passed.
        CFieldReader reader(&dialog);
        reader.Real(a, real, 0, 10000);
        reader.Int(b, count, 1, 20000);
        reader.Name(c, name, 20, CFieldReader::EmptyName::Refused);
        return reader.Ok();
    }

    QDialog dialog;
    QLineEdit* a = nullptr;
    QLineEdit* b = nullptr;
    QLineEdit* c = nullptr;
    // The starting values lie outside what Read accepts or differ from the test texts, so a field
    // that was not stored can be told apart.
    double real = -1;
    int count = -1;
    std::string name = "old";
};

TEST_F(FieldReaderTest, AllFieldsPass)
{
    // Each field sits exactly on its upper limit, which shows that the limits are inclusive.
    a->setText(" 10000 ");
    b->setText("20000");
    c->setText(QString(20, 'n'));
    ModalAnswers modals;
    EXPECT_TRUE(Read());
    EXPECT_TRUE(modals.seen.empty());
    EXPECT_EQ(real, 10000);
    EXPECT_EQ(count, 20000);
    EXPECT_EQ(name, std::string(20, 'n'));
}

// The index failing picks the field to check and also tells which values must have been stored,
// since fields are read in the order a, b, c.
struct FieldFailure {
    const char* a;
    const char* b;
    const char* c;
    const char* message;
    int failing; // 0 a, 1 b, 2 c
};

constexpr const char* kOneWord =
    "Please enter a name of one word, without spaces, tabs, \"[\", \",\" or \"]\": a battle file splits "
    "names at them.";

TEST_F(FieldReaderTest, FirstFailingFieldIsReportedAndFocused)
{
    // Fields before the failing one always hold 2.5 and 5, which the checks below rely on. The row
    // with 20001 and an empty name has two faults but reports the first. "twenty-one characters"
    // also contains a space, so length is checked before the one-word rule.
    const FieldFailure cases[] = {
        {"x", "5", "n", "Please enter a number.", 0},
        {"-0.5", "5", "n", "Please enter a number between 0. and 10000..",
         0}, // the bound as the field shows it, then the period
        {"10000.5", "5", "n", "Please enter a number between 0. and 10000..", 0},
        {"2.5", "", "n", "Please enter an integer.", 1},
        {"2.5", "1.5", "n", "Please enter an integer.", 1},
        {"2.5", "0", "n", "Please enter an integer between 1 and 20000.", 1},
        {"2.5", "20001", "", "Please enter an integer between 1 and 20000.", 1},
        {"2.5", "5", "twenty-one characters", "Please enter no more than 20 characters.", 2},
        {"0000000000000000000000000000"
         "1234",
         "5", "n", "Please enter no more than 31 characters.", 0},
        {"2.5",
         "0000000000000000000000000000"
         "1234",
         "n", "Please enter no more than 31 characters.", 1},
        {"2.5", "5", "", "Please enter a name.", 2},
        {"2.5", "5", "Red Star", kOneWord, 2},
        {"2.5", "5", "Red\tStar", kOneWord, 2},
        {"2.5", "5", "Red,Star", kOneWord, 2},
        {"2.5", "5", "[Red]", kOneWord, 2},
    };
    for (const FieldFailure& f : cases) {
        QLineEdit* fields[] = {a, b, c};
        a->setText(f.a);
        b->setText(f.b);
        c->setText(f.c);
        // Values stored by the previous row would otherwise hide a field that is wrongly kept or
        // overwritten.
        real = -1;
        count = -1;
        name = "old";
        a->setFocus();
        ModalAnswers modals;
        // The answer is prepared before Read, because a modal box holds up the call until it is
        // closed.
        modals.AnswerBox(QMessageBox::Ok);
        EXPECT_FALSE(Read()) << f.message;
        // This must stop the test on failure, as front of an empty container is undefined.
        ASSERT_EQ(modals.seen.size(), 1u) << f.message;
        const SeenBox& box = modals.seen.front();
        EXPECT_EQ(box.text, f.message);
        EXPECT_EQ(box.title, kAppTitle);
        EXPECT_EQ(box.icon, QMessageBox::Warning);
        EXPECT_EQ(box.buttons, QMessageBox::Ok);

        QLineEdit* failing = fields[f.failing];
        EXPECT_TRUE(HasFocusSoon(failing)) << f.message;
        // The whole text is selected, so typing replaces it. Setting the text above cleared any
        // selection, so this one comes from the reader.
        EXPECT_EQ(failing->selectedText(), failing->text()) << f.message;
        // Fields before the failing one keep their new values, the later ones their old.
        EXPECT_EQ(real, f.failing > 0 ? 2.5 : -1) << f.message;
        EXPECT_EQ(count, f.failing > 1 ? 5 : -1) << f.message;
        EXPECT_EQ(name, "old") << f.message;
    }
}

// A real field without bounds of its own takes what a battle file holds, no more.
TEST_F(FieldReaderTest, UnboundedRealsStayWithinTheFile)
{
    ModalAnswers modals;
    // Both limits are inclusive, and a tiny value is accepted because only the size is bounded.
    for (const char* text : {"1e15", "-1e15", "1e-300"}) {
        a->setText(text);
        double value = 0;
        EXPECT_TRUE(CFieldReader(&dialog).Real(a, value)) << text;
        EXPECT_EQ(value, std::stod(text));
    }
    // The first text reads as 1000000000000000.25, just above the limit, although at 15 digits it
    // would look equal to it.
    for (const char* text : {"1.0000000000000002e15", "1e308", "-1.7976931348623157e308"}) {
        a->setText(text);
        double value = 0;
        modals.AnswerBox(QMessageBox::Ok);
        // A new reader for each text keeps one failure from affecting the next.
        EXPECT_FALSE(CFieldReader(&dialog).Real(a, value)) << text;
    }
    // The recorder spans both loops, so exactly three messages also prove that the accepted texts
    // raised no box.
    EXPECT_EQ(modals.Texts(), QStringList(3, "Please enter a number between -1.e+15 and 1.e+15.").join('|'));
}

TEST(NameLists, SortedIgnoringCaseWithTheModelsBytes)
{
    QComboBox combo;
    QListWidget list;
    const std::string latin1Name = "M\xfcller"; // not UTF-8: shown with a replacement character
    // Names equal but for case are added lower case first, yet must come out with the capital
    // first, so the order does not depend on insertion.
    for (const std::string& name : {std::string("beta"), std::string("Alpha"), std::string("gamma"),
                                    std::string("Beta"), latin1Name, std::string("alpha")}) {
        AddName(&combo, name);
        AddName(&list, name);
    }
    QStringList shown;
    for (int i = 0; i < combo.count(); ++i)
        shown << combo.itemText(i);
    EXPECT_EQ(shown.join(','), QString("Alpha,alpha,Beta,beta,gamma,M\uFFFDller"));
    // The list returns the original bytes, not the shown text, in which the byte \xfc is already
    // lost.
    EXPECT_EQ(Names(&list),
              (std::vector<std::string>{"Alpha", "alpha", "Beta", "beta", "gamma", latin1Name}));

    EXPECT_EQ(SelectedName(&list), "");
    EXPECT_TRUE(SelectName(&combo, latin1Name));
    EXPECT_EQ(SelectedName(&combo), latin1Name);
    // Sorting ignores case but selecting does not. A failed selection also clears the earlier one,
    // so no wrong name stays current.
    EXPECT_FALSE(SelectName(&combo, "ALPHA"));
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(SelectedName(&combo), "");
    // Rows count from 0 in sorted order: Alpha, alpha, Beta.
    list.setCurrentRow(2);
    EXPECT_EQ(SelectedName(&list), "Beta");
}

} // namespace
