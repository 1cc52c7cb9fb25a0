// The keyboard after the contact list: however an edit or a deletion ends,
// the next contact is typed into the call box at once, in both main
// windows, and a key typed while the list has the focus is never lost.

#include "reports_fixture.h"

#include <QPushButton>
#include <gtest/gtest.h>
#include <type_traits>

using namespace testing_support;

namespace {

// How the work on the list ends.
enum class Ending { EditDone, EditAltD, EditClosed, DeleteDupe, DeleteYes, DeleteNo };

const Ending endings[] = {Ending::EditDone,  Ending::EditAltD,  Ending::EditClosed,
                          Ending::DeleteDupe, Ending::DeleteYes, Ending::DeleteNo};

const char* nameOf(Ending e)
{
    switch (e) {
    case Ending::EditDone: return "edit, Done";
    case Ending::EditAltD: return "edit, Alt+D, the next contact typed at once";
    case Ending::EditClosed: return "edit, dialog closed";
    case Ending::DeleteDupe: return "edit, Delete Dupe, Yes";
    case Ending::DeleteYes: return "Delete Contact, Yes";
    case Ending::DeleteNo: return "Delete Contact, No";
    }
    return "";
}

// Two contacts that differ in their call alone: giving the second the first
// one's call makes it a duplicate.
contactlog::ContactRecord contactOf(const char* call, bool inState)
{
    contactlog::ContactRecord r;
    r.LogCall = QString::fromLatin1(call);
    r.LogSerialSent = QStringLiteral("001");
    r.LogSerialRcvd = QStringLiteral("5");
    r.LogDate = QStringLiteral("2021/10/02");
    r.LogTime = QStringLiteral("16:00:00");
    r.LogMode = QStringLiteral("CW");
    r.LogBand = QStringLiteral("20");
    if (inState) {
        r.LogSPC = QStringLiteral("TX");
        r.LogCountySent = QStringLiteral("Alameda");
    } else {
        r.LogCountyRcvd = QStringLiteral("Alameda");
    }
    return r;
}

// One window through every ending in turn; after each, a contact is typed
// at once, ahead of the window. typed and logged hold %1, a letter of its own
// for each contact. The typed contacts share band, mode, county and own
// county with K1AB, so that giving one of them that call makes it a
// duplicate.
template <class Fixture, class Dialog>
void nextContactIsLoggedAfterEachEnding(const QString& typed, const QString& logged)
{
    const bool inState = std::is_same_v<Fixture, InReports>;
    Fixture f;
    writeBytes(f.fx.path(QStringLiteral("log.txt")), contactlog::formatContactLine(contactOf("K1AB", inState)) +
                                                      contactlog::formatContactLine(contactOf("K2AB", inState)));
    auto& w = f.openWindow();
    QTest::mouseClick(w.cmdLogOn, Qt::LeftButton);
    char letter = 'a';
    for (Ending ending : endings) {
        SCOPED_TRACE(nameOf(ending));
        const int before = f.contacts();
        const int dialogsBefore = f.dialogsShown;
        const bool editing = ending == Ending::EditDone || ending == Ending::EditAltD ||
                             ending == Ending::EditClosed || ending == Ending::DeleteDupe;
        const QString call = logged.arg(QChar::fromLatin1(static_cast<char>(letter - 32)));
        const QString nextContact = typed.arg(QChar::fromLatin1(letter++));
        const QString editedCall = f.fx.state.log.contacts.record(before).LogCall();
        if (editing) {
            f.template onNextDialog<Dialog>([&](Dialog& d) {
                if (ending == Ending::EditDone) {
                    f.retype(d.serialReceivedBox, QStringLiteral("15"));
                    QTest::keyClick(d.serialReceivedBox, Qt::Key_Return);
                } else if (ending == Ending::EditAltD) {
                    // Done by Alt+D, as every other window's Done, and the
                    // next contact typed ahead of the program: none of it
                    // goes into these boxes, nor over the record.
                    f.retype(d.serialReceivedBox, QStringLiteral("16"));
                    QTest::keyClick(d.serialReceivedBox, Qt::Key_D, Qt::AltModifier);
                    typeAheadInto(&d, nextContact);
                    EXPECT_EQ(d.doneButton->text(), QStringLiteral("Done"));
                } else if (ending == Ending::DeleteDupe) {
                    f.retype(d.callBox, QStringLiteral("K1AB"));
                    QTest::keyClick(d.callBox, Qt::Key_Return);
                    f.fx.fakes.prompt.answer(platform::MsgResult::Yes);
                    QTest::mouseClick(d.deleteDupeButton, Qt::LeftButton);
                }
                // EditClosed: the dialog is closed as it stands.
            });
            f.rightClickRow(0);  // the newest contact
            ASSERT_EQ(f.dialogsShown, dialogsBefore + 1);
        } else {
            const QRect row = w.contactListView->visualRect(w.contactList().index(0, 1));
            QTest::mouseClick(w.contactListView->viewport(), Qt::LeftButton, {}, row.center());
            ASSERT_FALSE(w.cmdDelete->isHidden());
            f.fx.fakes.prompt.answer(ending == Ending::DeleteNo ? platform::MsgResult::No : platform::MsgResult::Yes);
            QTest::mouseClick(w.cmdDelete, Qt::LeftButton);
        }
        const int afterWork = ending == Ending::DeleteDupe || ending == Ending::DeleteYes ? before - 1 : before;
        ASSERT_EQ(f.contacts(), afterWork);
        // The dialog or box gone, the window manager makes the main window
        // active again.
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        EXPECT_TRUE(w.txtCall->hasFocus());

        if (ending == Ending::EditAltD) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return f.contacts() == afterWork + 1; }, 3000));
            EXPECT_EQ(f.fx.state.log.contacts.record(before).LogCall(), editedCall);
            EXPECT_EQ(f.fx.state.log.contacts.record(before).LogSerialRcvd(), QStringLiteral("16"));
        } else {
            f.typeAhead(nextContact);
        }
        EXPECT_EQ(f.contacts(), afterWork + 1);
        EXPECT_TRUE(f.logBytes().contains(call.toLatin1()));
        if (f.contacts() == afterWork + 1) {
            EXPECT_EQ(f.fx.state.log.contacts.record(afterWork + 1).LogCall(), call);
        }
    }
}

}  // namespace

TEST(EntryAfterEdit, OutOfStateNextContactIsLoggedHoweverTheEditOrDeletionEnds)
{
    nextContactIsLoggedAfterEachEnding<OutReports, OutOfStateEditDialog>(QStringLiteral("k6z%1\t9\tala\r"),
                                                                         QStringLiteral("K6Z%1"));
}

TEST(EntryAfterEdit, InStateNextContactIsLoggedHoweverTheEditOrDeletionEnds)
{
    nextContactIsLoggedAfterEachEnding<InReports, InStateEditDialog>(QStringLiteral("w5z%1\t9\ttx\r"),
                                                                     QStringLiteral("W5Z%1"));
}

// A key typed while the list has the focus starts the call in the call box;
// the list's own keys (moving the selection) stay the list's.
TEST(EntryAfterEdit, TypingIntoTheListGoesToTheCallBox)
{
    OutReports f;
    writeBytes(f.fx.path(QStringLiteral("log.txt")), contactlog::formatContactLine(contactOf("K1AB", false)) +
                                                      contactlog::formatContactLine(contactOf("K2AB", false)));
    auto& w = f.openWindow();
    const QRect row = w.contactListView->visualRect(w.contactList().index(0, 1));
    QTest::mouseClick(w.contactListView->viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_TRUE(w.contactListView->hasFocus());
    QTest::keyClick(w.contactListView, Qt::Key_Down);
    EXPECT_EQ(w.contactListView->currentIndex().row(), 1);
    EXPECT_TRUE(w.contactListView->hasFocus());
    f.typeAhead(QStringLiteral("k6zz\t9\tbut\r"));
    ASSERT_EQ(f.contacts(), 3);
    EXPECT_EQ(f.fx.state.log.contacts.record(3).LogCall(), QStringLiteral("K6ZZ"));

    // Another window of the program handing the keyboard back gives it to
    // the call box, wherever it was in the main window before.
    QTest::mouseClick(w.contactListView->viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_TRUE(w.contactListView->hasFocus());
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    other.close();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_TRUE(w.txtCall->hasFocus());
}
