// The window: its layout, the parameter texts the run receives, the failure
// display and real runs pressed through the button.

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTimer>
#include <QtTest>

#include <map>
#include <memory>
#include <new>
#include <optional>
#include <system_error>

#include "shell/Unit1.h"
#include "textio/fehler.h"
#include "textio/umwandlung.h"

namespace {

// Three persons choosing in a ring, 1 to 2, 2 to 3 and 3 to 1. No line break follows the last row:
// whyInTxtWasNotTakenIsShown appends one to get an input that is not taken as square.
const QByteArray Cycle3 = "0 1 0\r\n0 0 1\r\n1 0 0";

// Gives the same empty bytes for a missing file and for an empty one, so a test that must tell
// them apart also asks QFile::exists.
QByteArray ReadFile(const QString& name)
{
    // A relative name is looked up in the current folder, which init has set to the folder of the
    // running test.
    QFile file(name);
    // Opened without the Text flag, so the bytes come back unchanged and "\r\n" can be compared
    // and searched for as such.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Replaces the whole content, so a test may rewrite in.txt between two presses. The QVERIFY and
// QCOMPARE inside return from this helper alone: the row is marked as failed, but the calling test
// goes on to its next line.
void WriteFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The report the command-line front end writes for the same input.
QByteArray CliReport(const QByteArray& input, const QStringList& arguments)
{
    // The command line works in a folder of its own, so its in.txt and out.txt cannot mix with
    // those of the window. The folder disappears on return, which is why the report is handed back
    // as bytes. An empty input means that no in.txt is laid down at all.
    QTemporaryDir folder;
    if (!input.isEmpty())
        WriteFile(folder.filePath(QStringLiteral("in.txt")), input);
    QProcess cli;
    cli.start(QStringLiteral(QUARVELIN_CLI), QStringList{QStringLiteral("-C"), folder.path()} + arguments);
    // Also false if the program could not be started. That gives a mere warning; the caller then
    // compares with whatever out.txt holds, or with empty bytes.
    if (!cli.waitForFinished(60000))
        qWarning("quarvelin-cli did not finish");
    return ReadFile(folder.filePath(QStringLiteral("out.txt")));
}

// Types into an edit as a user would; "\b" stands for the backspace key.
void Type(QLineEdit* edit, const QString& keys)
{
    // Focus is given without the Tab key, so the edit does not select its text first. A backspace
    // thus takes away a single character: "\b2" turns the initial "1" into "2".
    edit->setFocus();
    // Ordinary characters are sent as the text of a key event with Key_unknown, so that ones
    // without a simple key code, such as "ä" or "|", arrive just as digits do.
    for (const QChar key : keys) {
        if (key == u'\b')
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(key), Qt::NoModifier);
    }
}

// The two arguments of one showFailure call, kept together so that a test can count the calls and
// look at the last one.
struct ShownFailure {
    QString title;
    QString text;
};

}  // namespace

// Each test builds its own TForm1 and presses its button. The tests of layout and parameters look
// at the controls or put a lambda in form.run; those of real runs leave form.run alone and compare
// the files written. showFailure and showNote are replaced wherever a modal box would otherwise
// stop the test. The tests share the process's current folder, where the window finds in.txt, so
// init and cleanup give every row a new one.
class TestFenster : public QObject {
    Q_OBJECT

private slots:
    // Names known to Qt Test: initTestCase runs once before the first test, init and cleanup run
    // around every single test and, where there is a table, around every row of it.
    void initTestCase();
    void init();
    void cleanup();

    void controlsKeepTheirOriginalPlaces();
    void extrasTakeOnlyFreeRoom();
    // A slot ending in _data fills the table for the slot of the same name without the ending,
    // which then runs once per row and fetches the columns by name. The two names must be changed
    // together.
    void labelTextFitsItsBox_data();
    void labelTextFitsItsBox();
    void blanksPutXAndKAboveTheirEdits();
    void keyboardOrderStartsAtTheButton();
    void helpTextsReadAsGerman();
    void returnPressesOk_data();
    void returnPressesOk();
    void localeChangeReadsTheDecimalSymbolAgain();

    void runReceivesTheParameterTexts_data();
    void runReceivesTheParameterTexts();
    void workbookOnlyWhenTheBoxIsChecked();
    void busyCursorOnlyWhileTheRunWorks_data();
    void busyCursorOnlyWhileTheRunWorks();
    void failureIsShownAndTheWindowStaysOpen_data();
    void failureIsShownAndTheWindowStaysOpen();
    void failureBoxIsAModalStopBoxWithOneOkButton();

    void realRunWritesWhatTheCommandLineWrites_data();
    void realRunWritesWhatTheCommandLineWrites();
    void restoredNStopsTheRunAfterCellOnePointFive();
    void newPressAfterAFailureStartsAnew();
    void whyInTxtWasNotTakenIsShown_data();
    void whyInTxtWasNotTakenIsShown();
    void noteIsAnInformationBoxShownOnceTheReportIsWritten();

    void sociogramBoxAsksForOutSvgOnlyWhenChecked();
    void checkedSociogramBoxDrawsWhatTheCommandLineDraws();
    void viewOfTheSociogramIsChosenBesideTheBox();
    void namesFileBesideInTxtIsCheckedBeforeTheRun();

private:
    // The current folder of the running test, holding in.txt and what a run writes. Replaced by
    // init and deleted with its content by cleanup.
    std::unique_ptr<QTemporaryDir> folder_;
    // The folder the program was started in, to which cleanup returns before it deletes folder_.
    QString startFolder_;
};

// Prepares what holds for the whole program: several tests end with a closed window, after which
// others still have to run.
void TestFenster::initTestCase()
{
    // Closing a form must not end the test program.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // Must be read here, before the first init moves the current folder elsewhere.
    startFolder_ = QDir::currentPath();
}

// Gives each test or row the same start: a new folder, the ring of three as in.txt and the decimal
// symbol read afresh, since localeChangeReadsTheDecimalSymbolAgain changes that symbol for the
// whole process.
void TestFenster::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    // Comes before WriteFile, whose relative name would otherwise put in.txt into the start
    // folder.
    QVERIFY(QDir::setCurrent(folder_->path()));
    WriteFile(QStringLiteral("in.txt"), Cycle3);
    // As at program start.
    ReadDecimalSeparator();
}

// Runs after a failed test too. The order matters: the folder is left first and deleted second,
// because some systems refuse to delete the current folder of a process.
void TestFenster::cleanup()
{
    QDir::setCurrent(startFolder_);
    folder_.reset();
}

// Compares place, font and colour of the ten controls in the table with fixed pixel values, so
// moving any of them in the form means changing its row here as well.
void TestFenster::controlsKeepTheirOriginalPlaces()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The offscreen platform draws no frame: the outer size is the client's.
    QCOMPARE(form.frameGeometry(), QRect(242, 178, 747, 480));

    const QColor cream(255, 251, 240);
    const QColor moneyGreen(192, 220, 192);
    // Taken from the form's palette instead of written as a number, because the tooltip colour
    // depends on the platform's style.
    const QColor tooltip = form.palette().color(QPalette::ToolTipBase);
    // One row per control: its rectangle within the form, its font size in pixels and its
    // background. An empty colour means that the background is not checked.
    const struct {
        const char* name;
        const QWidget* control;
        QRect place;
        int pixelSize;
        std::optional<QColor> colour;
    } controls[] = {
        {"Label1", form.Label1, {8, 8, 699, 200}, 16, cream},
        {"Label2", form.Label2, {16, 416, 691, 20}, 16, tooltip},
        {"Label3", form.Label3, {8, 216, 425, 39}, 11, moneyGreen},
        {"Label4", form.Label4, {520, 336, 110, 13}, 11, moneyGreen},
        {"Label5", form.Label5, {8, 304, 424, 39}, 11, moneyGreen},
        {"Button1", form.Button1, {640, 384, 75, 25}, 11, std::nullopt},
        {"Edit1", form.Edit1, {8, 256, 89, 21}, 11, std::nullopt},
        {"Edit2", form.Edit2, {104, 256, 121, 21}, 11, std::nullopt},
        {"Edit3", form.Edit3, {520, 352, 217, 21}, 11, std::nullopt},
        {"Edit4", form.Edit4, {8, 344, 217, 21}, 11, std::nullopt},
    };
    QCOMPARE(form.palette().color(QPalette::Window), cream);
    // The name serves as the message of every check in the loop, as the line of code alone would
    // not tell which control failed.
    for (const auto& [name, control, place, pixelSize, colour] : controls) {
        QVERIFY2(control->geometry() == place, name);
        QVERIFY2(control->isVisible(), name);
        QVERIFY2(control->font().pixelSize() == pixelSize, name);
        // The palette colour shows only on a control that fills its own background, so both are
        // asked for together.
        if (colour)
            QVERIFY2(control->palette().color(QPalette::Window) == *colour && control->autoFillBackground(), name);
        // A click in the middle of the place reaches the control itself.
        QVERIFY2(form.childAt(place.center()) == control, name);
    }
    // The texts a new window shows. runReceivesTheParameterTexts relies on them being one
    // character long: a single backspace empties an edit.
    const std::pair<const QLineEdit*, QString> edits[] = {
        {form.Edit1, QStringLiteral("1")}, {form.Edit2, QStringLiteral("n")},
        {form.Edit3, QStringLiteral(";")}, {form.Edit4, QStringLiteral("1")}};
    for (const auto& [edit, text] : edits)
        QCOMPARE(edit->text(), text);
    QCOMPARE(form.Button1->text(), QStringLiteral("o.k."));
    QCOMPARE(form.Label4->text(), QStringLiteral("Trennzeichen Ausgabe"));
}

// Checks that the added controls are visible, wide enough for their text and clear of the older
// ones, of one another and of a strip kept free.
void TestFenster::extrasTakeOnlyFreeRoom()
{
    TForm1 form;
    // The choice of view in ComboBox1 is enabled only with this box checked, so the layout is
    // examined in the state where all extras are in use.
    form.CheckBox2->setChecked(true);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const std::pair<const char*, const QWidget*> originals[] = {
        {"Label1", form.Label1}, {"Label2", form.Label2}, {"Label3", form.Label3}, {"Label4", form.Label4},
        {"Label5", form.Label5}, {"Button1", form.Button1}, {"Edit1", form.Edit1}, {"Edit2", form.Edit2},
        {"Edit3", form.Edit3}, {"Edit4", form.Edit4}};
    const std::pair<const char*, const QWidget*> extras[] = {{"CheckBox1", form.CheckBox1},
                                                             {"CheckBox2", form.CheckBox2},
                                                             {"Label6", form.Label6},
                                                             {"ComboBox1", form.ComboBox1},
                                                             {"Label7", form.Label7}};
    // One more output's box will need a row of its own in the same column.
    const QRect room(448, 284, 289, 21);
    for (const auto& [name, extra] : extras) {
        const QRect place = extra->geometry();
        QVERIFY2(extra->isVisible() && form.rect().contains(place), name);
        // The width a control asks for must fit the width it has, or its text would be cut off.
        QVERIFY2(extra->sizeHint().width() <= place.width(), name);
        QVERIFY2(!place.intersects(room), name);
        for (const auto& [originalName, original] : originals)
            QVERIFY2(!place.intersects(original->geometry()),
                     qPrintable(QStringLiteral("%1 covers %2").arg(name, originalName)));
        // Every pair is compared twice, once from each side, and a control is let off against
        // itself, which it would of course intersect.
        for (const auto& [otherName, other] : extras)
            QVERIFY2(other == extra || !place.intersects(other->geometry()), otherName);
        // Label6 is the one extra that may go without a tooltip.
        QVERIFY2(!extra->toolTip().isEmpty() || extra == form.Label6, name);
    }
    // The strip itself must lie in the window: it covers x from 448 to 736 and y from 284 to 304,
    // within a client area of 747 by 480.
    QVERIFY(form.rect().contains(room));
}

// Makes the rows Label1 to Label7. A further label needs both a higher bound here and an entry in
// the map of labelTextFitsItsBox.
void TestFenster::labelTextFitsItsBox_data()
{
    QTest::addColumn<int>("label");
    for (int label = 1; label <= 7; ++label)
        QTest::addRow("Label%d", label) << label;
}

// Measures the text with the label's own font and wrapping and demands that the result lie within
// the label's box.
void TestFenster::labelTextFitsItsBox()
{
    QFETCH(int, label);
    TForm1 form;
    const std::map<int, QLabel*> labels{
        {1, form.Label1}, {2, form.Label2}, {3, form.Label3}, {4, form.Label4}, {5, form.Label5}, {6, form.Label6}, {7, form.Label7}};
    // at() throws for a number without an entry, so a row that has no label cannot pass unnoticed.
    const QLabel* const shown = labels.at(label);

    const QRect box = shown->contentsRect();
    // Alignment and wrapping are handed on as the label has them. Without the wrap flag a text of
    // several lines would be measured as a single long one.
    const int flags = int(shown->alignment()) | (shown->wordWrap() ? Qt::TextWordWrap : 0);
    // The box sets the width for wrapping but does not clip: text that needs more lines than fit
    // gives a rectangle reaching beyond the box, and contains() is then false.
    const QRect needed = shown->fontMetrics().boundingRect(box, flags, shown->text());
    QVERIFY2(box.contains(needed),
             qPrintable(QStringLiteral("text needs %1 by %2 in a box of %3 by %4")
                            .arg(needed.width())
                            .arg(needed.height())
                            .arg(box.width())
                            .arg(box.height())));
}

// Lays out the text of Label3 a second time to learn where "x =" and "k =" come to stand, then
// compares these places with Edit1 and Edit2 below. A change of font, width or wording of the
// label can move both marks.
void TestFenster::blanksPutXAndKAboveTheirEdits()
{
    TForm1 form;
    const QLabel* const label = form.Label3;
    const QString text = label->text();

    // The label wraps its plain text the way QTextLayout does with word wrap.
    QTextLayout layout(text, label->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    // Each line must get its width before the next is created, because the width decides how much
    // text the line takes and so where the next one begins.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label->contentsRect().width());
        line.setPosition({0, y});
        // Lines are stacked by hand: the layout leaves their positions to the caller, and the last
        // check needs the true y of the last line.
        y += line.height();
    }
    layout.endLayout();

    const struct {
        QString mark;
        const QLineEdit* edit;
    } marks[] = {{QStringLiteral("x ="), form.Edit1}, {QStringLiteral("k ="), form.Edit2}};
    for (const auto& [mark, edit] : marks) {
        // Position of the mark's first occurrence. The check for more than 0 also catches -1, the
        // answer for a mark that is not in the text.
        const int start = text.indexOf(mark);
        QVERIFY(start > 0);
        const QTextLine line = layout.lineForTextPosition(start);
        // Both marks must stand in the last line, the one directly above the edits; line numbers
        // count from 0, hence the minus 1.
        QCOMPARE(line.lineNumber(), layout.lineCount() - 1);
        // Centre of the mark in form coordinates: the mean of its left and right edge, moved by
        // the label's x. With the label at x = 8 and a mark from 20 to 40, the centre is 8 + 30 =
        // 38, which lies above an edit spanning 8 to 97.
        const qreal middle = label->x() + (line.cursorToX(start) + line.cursorToX(start + mark.size())) / 2;
        QVERIFY2(edit->x() <= middle && middle <= edit->x() + edit->width(),
                 qPrintable(QStringLiteral("'%1' is centred at %2, its edit spans %3..%4")
                                .arg(mark)
                                .arg(middle)
                                .arg(edit->x())
                                .arg(edit->x() + edit->width())));
        // The line must end above both the label's lower edge and the edit. bottom() of a QRect is
        // y + height - 1, so 1 is added: a label at y = 216 of height 39 ends at 255, one pixel
        // above an edit at 256.
        QVERIFY(label->y() + line.y() + line.height() <= qMin(label->geometry().bottom() + 1, edit->y()));
    }
}

// Walks once round the window with the Tab key for each state of CheckBox2 and compares the
// focused control after every press.
void TestFenster::keyboardOrderStartsAtTheButton()
{
    TForm1 form;
    form.show();
    // Waits for activation, not just for exposure: focusWidget() is null while no window of the
    // program is active.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), form.Button1);

    // The view of the sociogram takes its turn only while the box is checked.
    for (const bool ankreuzen : {false, true}) {
        // The second pass needs no new start, because the first ends on Button1, where the walk
        // began. That makes 7 presses unchecked and 8 checked.
        form.CheckBox2->setChecked(ankreuzen);
        QList<const QWidget*> order{form.Edit1, form.Edit2, form.Edit3, form.Edit4, form.CheckBox1, form.CheckBox2};
        if (ankreuzen)
            order.append(form.ComboBox1);
        order.append(form.Button1);
        for (const QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }
}

// Pins the wording of labels and tooltips. Longer texts are tested by pieces, so sentences between
// the pieces may change freely, while each piece must stay in one unbroken run.
void TestFenster::helpTextsReadAsGerman()
{
    TForm1 form;
    const QString hilfe = form.Label1->text();
    for (const QString& teil : {QStringLiteral("verschiedene Kennwerte eines Beziehungsnetzes zu berechnen."),
                                QStringLiteral("Beziehungsmatrix in die Datei \"in.txt\" eingegeben"),
                                QStringLiteral("gelöscht werden muss). Die Matrix"),
                                QStringLiteral("stehen und die Matrix"), QStringLiteral("als Format \"text\" wählt"),
                                QStringLiteral("Trennzeichen \";\" - oder")})
        QVERIFY2(hilfe.contains(teil), qPrintable(teil));
    // Two blanks in a row would betray pieces of text joined with a blank on both sides.
    QVERIFY(!hilfe.contains(QStringLiteral("  ")));
    QVERIFY(hilfe.endsWith(QStringLiteral("dass das Einlesen mit Excel erleichtert wird.")));
    // The outputs beside out.txt and the names file are explained beside their boxes.
    QVERIFY(form.Label7->text().contains(QStringLiteral("namen.txt neben in.txt")));
    QVERIFY(form.CheckBox2->toolTip().contains(QStringLiteral("jede Untergruppe in eigener Farbe")));
    QCOMPARE(form.Label2->text(), QStringLiteral("Ideen für die Weiterentwicklung dieses Programms können Sie schicken "
                                                 "an quarvelin@example.org"));
    QVERIFY(form.Label5->text().contains(QStringLiteral("mit x^k gewichtet - im Fall")));
    QCOMPARE(form.Edit1->toolTip(), QStringLiteral("Potenzen der auf 1 zurückgesetzten Beziehungsmatrix (default = 1)"));
}

// Eight controls times two keys give 16 rows. A row carries the control's index, because the
// control itself exists only once the test has built its form.
void TestFenster::returnPressesOk_data()
{
    QTest::addColumn<int>("widget");
    QTest::addColumn<int>("key");
    // Must keep the order of the array widgets in returnPressesOk: the index from here picks the
    // control there, and a difference would merely give the rows wrong names.
    const char* const names[] = {"Edit1", "Edit2", "Edit3", "Edit4", "CheckBox1", "CheckBox2", "ComboBox1", "Button1"};
    for (int widget = 0; widget < 8; ++widget) {
        QTest::addRow("Return in %s", names[widget]) << widget << int(Qt::Key_Return);
        QTest::addRow("Enter in %s", names[widget]) << widget << int(Qt::Key_Enter);
    }
}

// Sends Return or Enter to the focused control and expects one run for it, with the other settings
// left as they were.
void TestFenster::returnPressesOk()
{
    QFETCH(int, widget);
    QFETCH(int, key);
    TForm1 form;
    int runs = 0;
    form.run = [&](const Parametertexte&, const Zusatzausgaben&) {
        ++runs;
        Fail("Abbruch");  // keeps the window open
    };
    QStringList displays;
    // Collects the text instead of opening the modal box, which would hold up the key press until
    // somebody confirmed it.
    form.showFailure = [&](const QString&, const QString& text) { displays.append(text); };
    // Without this ComboBox1 stays disabled and could not take the focus in its two rows.
    form.CheckBox2->setChecked(true);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QWidget* const widgets[] = {form.Edit1,     form.Edit2,     form.Edit3,     form.Edit4,
                                form.CheckBox1, form.CheckBox2, form.ComboBox1, form.Button1};
    QWidget* const focus = widgets[widget];
    focus->setFocus();
    QCOMPARE(QApplication::focusWidget(), focus);

    // A real Enter key sits on the number pad and reports the keypad modifier, so the sent event
    // carries it as well.
    QTest::keyClick(focus, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(runs, 1);
    // The run fails with "Abbruch"; the point is added on the way to the display.
    QCOMPARE(displays, QStringList{QStringLiteral("Abbruch.")});
    QVERIFY(form.Button1->isDefault());
    // Return only presses; it ticks no box and picks no other view.
    QVERIFY(!form.CheckBox1->isChecked());
    QVERIFY(form.CheckBox2->isChecked());
    QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("Netz"));
}

// Sends a locale change to the application and expects the decimal symbol to be read from the
// system again.
void TestFenster::localeChangeReadsTheDecimalSymbolAgain()
{
    TForm1 form;
    // A symbol that no locale would give, set after the form is built: if the point is back at the
    // end, it was the event that brought it and not the constructor.
    SetDecimalSeparator("#");
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &change);
    // The tests run with LC_ALL=C.UTF-8, whose decimal symbol is the point.
    QCOMPARE(DecimalSeparator(), std::string("."));
}

// Four columns of keys to type, then four of expected bytes, in the order of Edit1 to Edit4. "\b"
// in the keys is the backspace that Type turns into a key press.
void TestFenster::runReceivesTheParameterTexts_data()
{
    QTest::addColumn<QString>("keys1");
    QTest::addColumn<QString>("keys2");
    QTest::addColumn<QString>("keys3");
    QTest::addColumn<QString>("keys4");
    QTest::addColumn<QByteArray>("gewicht");
    QTest::addColumn<QByteArray>("potenzen");
    QTest::addColumn<QByteArray>("trennzeichen");
    QTest::addColumn<QByteArray>("indgewicht");

    // Stands for an edit that is left alone, which differs from one typed into and brought back to
    // its old text.
    const QString none;
    // The edits show "1", "n", ";" and "1", yet the run receives four empty texts: what is merely
    // shown does not count as entered.
    QTest::newRow("untouched edits give the empty texts") << none << none << none << none << QByteArray() << QByteArray()
                                                          << QByteArray() << QByteArray();
    // Here Edit2 looks just as it does at the start, but because it was typed into, the run
    // receives "n" itself. realRunWritesWhatTheCommandLineWrites shows that this text makes a run
    // fail.
    QTest::newRow("Edit2 typed into and back to n") << none << QStringLiteral("\b7\bn") << none << none << QByteArray()
                                                    << QByteArray("n") << QByteArray() << QByteArray();
    QTest::newRow("Edit2 emptied") << none << QStringLiteral("\b") << none << none << QByteArray() << QByteArray()
                                   << QByteArray() << QByteArray();
    QTest::newRow("Edit3 emptied") << none << none << QStringLiteral("\b") << none << QByteArray() << QByteArray()
                                   << QByteArray() << QByteArray();
    // Decimal comma, several characters and surrounding blanks all reach the run as typed; the
    // window neither trims nor converts them.
    QTest::newRow("each edit to its own text")
        << QStringLiteral("\b2,5") << QStringLiteral("\b4") << QStringLiteral("\b<|>") << QStringLiteral("\b 0,5 ")
        << QByteArray("2,5") << QByteArray("4") << QByteArray("<|>") << QByteArray(" 0,5 ");
    // One character on the screen, two bytes in the parameter.
    QTest::newRow("umlaut passes as UTF-8") << none << none << QStringLiteral("\bä") << none << QByteArray()
                                            << QByteArray() << QByteArray("\xC3\xA4") << QByteArray();
}

void TestFenster::runReceivesTheParameterTexts()
{
    QFETCH(QString, keys1);
    QFETCH(QString, keys2);
    QFETCH(QString, keys3);
    QFETCH(QString, keys4);
    QFETCH(QByteArray, gewicht);
    QFETCH(QByteArray, potenzen);
    QFETCH(QByteArray, trennzeichen);
    QFETCH(QByteArray, indgewicht);

    TForm1 form;
    // Stays empty until the button has called run, so a press without effect is told apart from a
    // run with four empty texts.
    std::optional<Parametertexte> received;
    form.run = [&](const Parametertexte& texte, const Zusatzausgaben&) { received = texte; };
    form.show();
    const std::pair<QLineEdit*, QString> typing[] = {
        {form.Edit1, keys1}, {form.Edit2, keys2}, {form.Edit3, keys3}, {form.Edit4, keys4}};
    // Edits without keys are skipped entirely, so that they count as untouched.
    for (const auto& [edit, keys] : typing) {
        if (!keys.isEmpty())
            Type(edit, keys);
    }

    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QVERIFY(received);
    QCOMPARE(QByteArray::fromStdString(received->gewicht), gewicht);
    QCOMPARE(QByteArray::fromStdString(received->potenzen), potenzen);
    QCOMPARE(QByteArray::fromStdString(received->trennzeichen), trennzeichen);
    QCOMPARE(QByteArray::fromStdString(received->indgewicht), indgewicht);
}

// Presses the button with CheckBox1 unchecked and checked and compares the workbook name passed to
// the run: empty for none, "out.xlsx" when asked for.
void TestFenster::workbookOnlyWhenTheBoxIsChecked()
{
    for (const bool ankreuzen : {false, true}) {
        // Each pass takes a new window, because a run that succeeds closes the old one.
        TForm1 form;
        std::optional<Zusatzausgaben> received;
        form.run = [&](const Parametertexte&, const Zusatzausgaben& zusaetze) { received = zusaetze; };
        form.show();
        QVERIFY(!form.CheckBox1->isChecked());
        QVERIFY(!form.CheckBox1->toolTip().isEmpty());
        if (ankreuzen)
            QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QVERIFY(received);
        QCOMPARE(QString::fromStdString(received->arbeitsmappe), ankreuzen ? QStringLiteral("out.xlsx") : QString());
        // CheckBox1 must not ask for the sociogram as a side effect, so that name is empty in both
        // passes.
        QCOMPARE(QString::fromStdString(received->soziogramm), QString());
    }
}

void TestFenster::busyCursorOnlyWhileTheRunWorks_data()
{
    QTest::addColumn<bool>("fails");
    QTest::newRow("successful run") << false;
    QTest::newRow("failing run") << true;
}

// Looks at the application's override cursor at three moments: inside the run, while a failure is
// displayed and after the press.
void TestFenster::busyCursorOnlyWhileTheRunWorks()
{
    QFETCH(bool, fails);
    TForm1 form;
    std::optional<Qt::CursorShape> duringRun;
    // Starts with the wrong value on purpose: the failing row passes only if showFailure was
    // really called and found no override cursor.
    bool overriddenDuringDisplay = true;
    form.run = [&](const Parametertexte&, const Zusatzausgaben&) {
        // The pointer is null when no cursor is set. duringRun then stays empty, which does not
        // equal WaitCursor, and the check below fails.
        if (const QCursor* cursor = QGuiApplication::overrideCursor())
            duringRun = cursor->shape();
        if (fails)
            Fail("Gleitkommadivision durch Null");
    };
    form.showFailure = [&](const QString&, const QString&) {
        overriddenDuringDisplay = QGuiApplication::overrideCursor() != nullptr;
    };
    form.show();

    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QVERIFY(duringRun == Qt::WaitCursor);
    QVERIFY(!QGuiApplication::overrideCursor());
    // Checked only for the failing row, since a successful run gives showFailure no occasion to
    // change the flag.
    if (fails)
        QVERIFY(!overriddenDuringDisplay);
}

// Pairs what the run throws with the text to be shown. Two values of message are signs for the
// test: empty for std::bad_alloc and "thread" for std::system_error; any other goes to Fail.
void TestFenster::failureIsShownAndTheWindowStaysOpen_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a point is added") << QByteArray("'n' ist kein gültiger Integerwert")
                                      << QStringLiteral("'n' ist kein gültiger Integerwert.");
    // A message that already ends in a point gets no second one.
    QTest::newRow("an ending point stays single") << QByteArray("Abbruch.") << QStringLiteral("Abbruch.");
    // The text comes from the kind of exception here, as std::bad_alloc carries no message of its
    // own for the user.
    QTest::newRow("exhausted memory") << QByteArray() << QStringLiteral("Zu wenig Arbeitsspeicher.");
    QTest::newRow("a thread that cannot start")
        << QByteArray("thread") << QStringLiteral("Der Lauf wurde durch einen unerwarteten internen Fehler beendet.");
}

// Throws the row's exception from the run and expects one display per press, with the window still
// open.
void TestFenster::failureIsShownAndTheWindowStaysOpen()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, shown);

    TForm1 form;
    int runs = 0;
    form.run = [&](const Parametertexte&, const Zusatzausgaben&) {
        ++runs;
        if (message.isEmpty())
            throw std::bad_alloc();
        if (message == "thread")
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        Fail(message.toStdString());
    };
    QList<ShownFailure> displays;
    form.showFailure = [&](const QString& title, const QString& text) { displays.append({title, text}); };
    form.show();

    // The second press shows that a failure leaves the button usable and that the next failure is
    // displayed anew.
    for (int press = 1; press <= 2; ++press) {
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(runs, press);
        QCOMPARE(displays.size(), press);
        QCOMPARE(displays.last().title, QStringLiteral("test_fenster"));
        QCOMPARE(displays.last().text, shown);
        QVERIFY(form.isVisible());
    }
}

// Leaves showFailure as it is, so the real message box opens, and examines its properties while it
// is up.
void TestFenster::failureBoxIsAModalStopBoxWithOneOkButton()
{
    TForm1 form;
    // The tags are there for the check of the text format: read as rich text, the quoted value
    // would appear as a bold 2 without them.
    form.run = [](const Parametertexte&, const Zusatzausgaben&) { Fail("'<b>2</b>' ist kein gültiger Integerwert"); };
    form.show();

    // The box blocks the press; a timer inside its loop reads and confirms it.
    struct {
        bool seen = false;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QString title;
        QString text;
        Qt::TextFormat format = Qt::AutoText;
    } box;
    // Has to be queued before the press, since mouseClick returns only when the box is closed. The
    // captured locals stay alive because the press is waited for in this same function.
    QTimer::singleShot(0, &form, [&] {
        auto* const shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!shown)
            return;
        // Everything is copied before the click on Ok, after which the box may no longer exist.
        // The order of the values is that of the members of box.
        box = {true, shown->icon(), shown->standardButtons(), shown->windowTitle(), shown->text(), shown->textFormat()};
        QTest::mouseClick(shown->button(QMessageBox::Ok), Qt::LeftButton);
    });
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QVERIFY(box.seen);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box.title, QStringLiteral("test_fenster"));
    QCOMPARE(box.text, QStringLiteral("'<b>2</b>' ist kein gültiger Integerwert."));
    QCOMPARE(box.format, Qt::PlainText);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(form.isVisible());
}

// Keys typed into the window stand beside the arguments that give the command line the same
// parameters; shown is the failure expected in the window, empty for a run that succeeds.
void TestFenster::realRunWritesWhatTheCommandLineWrites_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("keys1");
    QTest::addColumn<QString>("keys2");
    QTest::addColumn<QString>("keys3");
    QTest::addColumn<QString>("keys4");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("shown");

    const QString none;
    QTest::newRow("defaults") << Cycle3 << none << none << none << none << QStringList() << none;
    QTest::newRow("emptied Edit2 takes n persons") << Cycle3 << none << QStringLiteral("\b") << none << none
                                                   << QStringList() << none;
    QTest::newRow("emptied Edit3 separates by ;") << Cycle3 << none << none << QStringLiteral("\b") << none
                                                  << QStringList() << none;
    // The four typed values and the four options must be changed together, as the comparison holds
    // only for equal parameters.
    QTest::newRow("typed parameters")
        << QByteArray("0 2 0 0\n1 0 0 0\n0 0 0 3\n0 0 1 0") << QStringLiteral("\b2") << QStringLiteral("\b2")
        << QStringLiteral("\b<|>") << QStringLiteral("\b0.5")
        << QStringList{QStringLiteral("--gewicht"), QStringLiteral("2"), QStringLiteral("--potenzen"),
                       QStringLiteral("2"), QStringLiteral("--trennzeichen"), QStringLiteral("<|>"),
                       QStringLiteral("--indgewicht"), QStringLiteral("0.5")}
        << none;
    // Three numbers form no square matrix, yet that counts as a successful run: a report is
    // written and no failure is shown.
    QTest::newRow("count not square") << QByteArray("1 0 1") << none << none << none << none << QStringList() << none;
    QTest::newRow("restored n") << Cycle3 << none << QStringLiteral("\bn") << none << none
                                << QStringList{QStringLiteral("--potenzen"), QStringLiteral("n")}
                                << QStringLiteral("'n' ist kein gültiger Integerwert.");
    // An empty input is the sign for a missing in.txt, both in the test and in CliReport.
    QTest::newRow("no in.txt") << QByteArray() << none << none << none << none << QStringList()
                               << QStringLiteral("Datei nicht gefunden.");
}

// Runs the real analysis through the button and compares out.txt byte for byte with the command
// line's, in failing rows as well, where both must stop at the same place.
void TestFenster::realRunWritesWhatTheCommandLineWrites()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, keys1);
    QFETCH(QString, keys2);
    QFETCH(QString, keys3);
    QFETCH(QString, keys4);
    QFETCH(QStringList, arguments);
    QFETCH(QString, shown);

    // init has already written an in.txt, so the row without one must delete it.
    if (input.isEmpty())
        QVERIFY(QFile::remove(QStringLiteral("in.txt")));
    else
        WriteFile(QStringLiteral("in.txt"), input);

    TForm1 form;
    QStringList displays;
    form.showFailure = [&](const QString&, const QString& text) { displays.append(text); };
    form.showNote = [](const QString&, const QString&) {};  // whyInTxtWasNotTakenIsShown looks at it
    form.show();
    const std::pair<QLineEdit*, QString> typing[] = {
        {form.Edit1, keys1}, {form.Edit2, keys2}, {form.Edit3, keys3}, {form.Edit4, keys4}};
    for (const auto& [edit, keys] : typing) {
        if (!keys.isEmpty())
            Type(edit, keys);
    }

    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(displays, shown.isEmpty() ? QStringList() : QStringList{shown});
    // The window closes after a successful run and stays open after a failure.
    QCOMPARE(form.isVisible(), !shown.isEmpty());
    QCOMPARE(ReadFile(QStringLiteral("out.txt")), CliReport(input, arguments));
    // Needed beside the comparison above, because ReadFile gives empty bytes for a missing file
    // too. Without in.txt there must be no out.txt, not even an empty one.
    QCOMPARE(QFile::exists(QStringLiteral("out.txt")), !input.isEmpty());
}

// A note accompanies a run that succeeds, a failure one that does not, so no row expects both.
void TestFenster::whyInTxtWasNotTakenIsShown_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("failure");

    const QString none;
    QTest::newRow("a trailing line break") << Cycle3 + "\r\n"
                                           << QStringLiteral("in.txt endet mit einem Zeilenumbruch; ohne ihn wäre "
                                                             "die Matrix quadratisch.")
                                           << none;
    // The two squares in the note enclose the count: 3 lies between 1 and 4.
    QTest::newRow("a count that is not square")
        << QByteArray("1 0 1") << QStringLiteral("in.txt enthält 3 Zahlen; 3 ist keine Quadratzahl (1 × 1 = 1, 2 × 2 = 4).")
        << none;
    // Here reading stops at the first piece that is no number, so a failure is shown in place of a
    // note. Its second line names the file, the line and the separator found.
    QTest::newRow("semicolons") << QByteArray("0;1\r\n1;0") << none
                                << QStringLiteral("Ungültige numerische Eingabe.\nin.txt, Zeile 1: „0;1“ ist keine "
                                                  "ganze Zahl; zwischen den Zahlen steht „;“ statt eines Leerschlags.");
    QTest::newRow("a square matrix") << Cycle3 << none << none;
}

// Collects notes and failures separately and expects each text exactly once, in the right one of
// the two.
void TestFenster::whyInTxtWasNotTakenIsShown()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, note);
    QFETCH(QString, failure);
    WriteFile(QStringLiteral("in.txt"), input);

    TForm1 form;
    QStringList notes;
    QStringList failures;
    form.showNote = [&](const QString& title, const QString& text) {
        // Inside a lambda QCOMPARE returns from the lambda only. With a wrong title the text is
        // not recorded either, so the comparison of the notes fails as well.
        QCOMPARE(title, QStringLiteral("test_fenster"));
        notes.append(text);
    };
    form.showFailure = [&](const QString&, const QString& text) { failures.append(text); };
    form.show();
    QTest::mouseClick(form.Button1, Qt::LeftButton);

    QCOMPARE(notes, note.isEmpty() ? QStringList() : QStringList{note});
    QCOMPARE(failures, failure.isEmpty() ? QStringList() : QStringList{failure});
    QCOMPARE(form.isVisible(), !failure.isEmpty());
    // The report stays what it was.
    QCOMPARE(ReadFile(QStringLiteral("out.txt")), CliReport(input, {}));
}

// Opens the real note box and reads out.txt while it is up, to show that the report is complete by
// then and does not wait for the confirmation.
void TestFenster::noteIsAnInformationBoxShownOnceTheReportIsWritten()
{
    const QByteArray input = Cycle3 + "\r\n";
    WriteFile(QStringLiteral("in.txt"), input);
    // Fetched before the press, so that the box's copy of out.txt can be compared with a finished
    // report.
    const QByteArray report = CliReport(input, {});
    TForm1 form;
    form.show();

    struct {
        bool seen = false;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QString title;
        QString text;
        Qt::TextFormat format = Qt::AutoText;
        QByteArray report;  // out.txt while the box is open
    } box;
    // Queued before the press for the same reason as in failureBoxIsAModalStopBoxWithOneOkButton:
    // the box's own event loop runs it.
    QTimer::singleShot(0, &form, [&] {
        auto* const shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!shown)
            return;
        box = {true,          shown->icon(),       shown->standardButtons(), shown->windowTitle(),
               shown->text(), shown->textFormat(), ReadFile(QStringLiteral("out.txt"))};
        QTest::mouseClick(shown->button(QMessageBox::Ok), Qt::LeftButton);
    });
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QVERIFY(box.seen);
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box.title, QStringLiteral("test_fenster"));
    QCOMPARE(box.text, QStringLiteral("in.txt endet mit einem Zeilenumbruch; ohne ihn wäre die Matrix quadratisch."));
    QCOMPARE(box.format, Qt::PlainText);
    QCOMPARE(box.report, report);
    // Unlike a failure, a note does not keep the window open once it is confirmed.
    QVERIFY(!form.isVisible());
}

// Takes a stored report, cuts it where the failing run must stop and expects exactly that
// beginning in out.txt.
void TestFenster::restoredNStopsTheRunAfterCellOnePointFive()
{
    const QString reference = QStringLiteral(QUARVELIN_REFERENCE "/cycle3");
    const QByteArray input = ReadFile(reference + QStringLiteral("/in.txt"));
    const QByteArray report = ReadFile(reference + QStringLiteral("/out.txt"));
    // Without this check a missing reference folder would show up as a puzzling difference further
    // down.
    QVERIFY2(!input.isEmpty() && !report.isEmpty(), qPrintable(QStringLiteral("no reference in ") + reference));
    WriteFile(QStringLiteral("in.txt"), input);

    // The header line, then the value line up to the separator after cell 1.5.
    const qsizetype valueLine = report.indexOf("\r\n") + 2;
    qsizetype cut = valueLine;
    // Each step moves cut just behind the next separator. In "a;b;c;d;e;f" five steps give 10, and
    // the first 10 characters are "a;b;c;d;e;", the last separator included.
    for (int cell = 1; cell <= 5; ++cell)
        cut = report.indexOf(';', cut) + 1;
    // A search without a hit gives -1, so cut would fall back to 0 and start again from the
    // header. The bounds make sure that it lies within the value line.
    QVERIFY(cut > valueLine && cut < report.indexOf("\r\n", valueLine));

    TForm1 form;
    QStringList displays;
    form.showFailure = [&](const QString&, const QString& text) { displays.append(text); };
    form.show();
    // Ends with the same "n" the edit began with, but typed, so the run receives it and fails on
    // it.
    Type(form.Edit2, QStringLiteral("\b5\bn"));
    QTest::mouseClick(form.Button1, Qt::LeftButton);

    QCOMPARE(displays, QStringList{QStringLiteral("'n' ist kein gültiger Integerwert.")});
    QVERIFY(form.isVisible());
    QCOMPARE(ReadFile(QStringLiteral("out.txt")), report.left(cut));
}

// Presses one window three times, with two different failures and then a success, to show that
// nothing of an earlier run lives on in the report or the display.
void TestFenster::newPressAfterAFailureStartsAnew()
{
    TForm1 form;
    QStringList displays;
    form.showFailure = [&](const QString&, const QString& text) { displays.append(text); };
    form.show();

    // A failure in section 1 leaves the part written before it.
    Type(form.Edit2, QStringLiteral("\bn"));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(displays.size(), 1);
    QVERIFY(!ReadFile(QStringLiteral("out.txt")).isEmpty());

    // A bad number in in.txt fails before anything is written: the new run
    // has emptied out.txt.
    WriteFile(QStringLiteral("in.txt"), "0 1 0\r\n0 x 1\r\n1 0 0");
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(displays, (QStringList{QStringLiteral("'n' ist kein gültiger Integerwert."),
                                    QStringLiteral("Ungültige numerische Eingabe.\nin.txt, Zeile 2: „x“ ist keine "
                                                   "ganze Zahl; nach „x“ fehlen die Ziffern.")}));
    QVERIFY(form.isVisible());
    // Existence is asked separately, since the empty bytes below would fit a missing file too.
    QVERIFY(QFile::exists(QStringLiteral("out.txt")));
    QCOMPARE(ReadFile(QStringLiteral("out.txt")), QByteArray());

    // Edit2 emptied gives the default again; the run ends and closes the window.
    WriteFile(QStringLiteral("in.txt"), Cycle3);
    // Edit2 still holds the "n" typed before the first press, so one backspace empties it.
    Type(form.Edit2, QStringLiteral("\b"));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    // Still the two failures from before: the third run added none.
    QCOMPARE(displays.size(), 2);
    QVERIFY(!form.isVisible());
    QCOMPARE(ReadFile(QStringLiteral("out.txt")), CliReport(Cycle3, {}));
}

// Presses once unchecked and once checked and compares the names of the two pictures passed to the
// run.
void TestFenster::sociogramBoxAsksForOutSvgOnlyWhenChecked()
{
    TForm1 form;
    QCOMPARE(form.CheckBox2->text(), QStringLiteral("Zusätzlich das Soziogramm zeichnen (out.svg, out.pdf)"));
    QVERIFY(!form.CheckBox2->isChecked());
    QVERIFY(!form.CheckBox2->toolTip().isEmpty());
    // Two entries per press, SVG before PDF, so four after both presses: two empty ones, then the
    // two file names.
    QStringList asked;
    form.run = [&](const Parametertexte&, const Zusatzausgaben& zusaetze) {
        asked.append(QString::fromStdString(zusaetze.soziogramm));
        asked.append(QString::fromStdString(zusaetze.soziogrammpdf));
        QVERIFY(zusaetze.soziogrammart == Soziogrammart::Netz);
        QVERIFY(zusaetze.arbeitsmappe.empty());
        Fail("Abbruch");  // keeps the window open for the next press
    };
    // Swallows the failure that the run raises on purpose; a real box would block the press.
    form.showFailure = [](const QString&, const QString&) {};
    form.show();

    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QTest::mouseClick(form.CheckBox2, Qt::LeftButton);
    QVERIFY(form.CheckBox2->isChecked());
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(asked, (QStringList{QString(), QString(), QStringLiteral("out.svg"), QStringLiteral("out.pdf")}));
}

// First proves that an unchecked box leaves existing pictures alone, then that a checked one
// writes over them, with the same SVG as the command line.
void TestFenster::checkedSociogramBoxDrawsWhatTheCommandLineDraws()
{
    // Unchecked, a user's own pictures stay as they are.
    WriteFile(QStringLiteral("out.svg"), "eigenes Bild");
    WriteFile(QStringLiteral("out.pdf"), "eigenes PDF");
    {
        TForm1 form;
        form.show();
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QCOMPARE(ReadFile(QStringLiteral("out.svg")), QByteArray("eigenes Bild"));
        QCOMPARE(ReadFile(QStringLiteral("out.pdf")), QByteArray("eigenes PDF"));
    }

    // A second window, as the first has closed after its run. The user's files are still there and
    // now have to give way.
    TForm1 form;
    QStringList displays;
    form.showFailure = [&](const QString&, const QString& text) { displays.append(text); };
    form.show();
    form.CheckBox2->setChecked(true);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(displays, QStringList());
    QVERIFY(!form.isVisible());

    QTemporaryDir folder;
    WriteFile(folder.filePath(QStringLiteral("in.txt")), Cycle3);
    QProcess cli;
    cli.start(QStringLiteral(QUARVELIN_CLI),
              {QStringLiteral("-C"), folder.path(), QStringLiteral("--soziogramm"), QStringLiteral("out.svg")});
    QVERIFY(cli.waitForFinished(60000));
    const QByteArray drawn = ReadFile(folder.filePath(QStringLiteral("out.svg")));
    // Guards the comparison that follows: two missing or empty files would be equal as well.
    QVERIFY(drawn.contains("<svg"));
    QCOMPARE(ReadFile(QStringLiteral("out.svg")), drawn);
    // The command line was asked for an SVG only, so the PDF has nothing to be compared with and
    // is judged by its header and end mark.
    const QByteArray pdf = ReadFile(QStringLiteral("out.pdf"));
    QVERIFY(pdf.startsWith("%PDF-"));
    // trimmed() removes a line break that may follow the end mark.
    QVERIFY(pdf.trimmed().endsWith("%%EOF"));
}

// Follows the choice of view from its initial state through both entries to the value the run
// receives.
void TestFenster::viewOfTheSociogramIsChosenBesideTheBox()
{
    TForm1 form;
    QCOMPARE(form.ComboBox1->count(), 2);
    QCOMPARE(form.ComboBox1->itemText(0), QStringLiteral("Netz"));
    QCOMPARE(form.ComboBox1->itemText(1), QStringLiteral("Zielscheibe"));
    QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("Netz"));
    QVERIFY(!form.ComboBox1->isEnabled());
    // Keeps the list close to its box: its upper edge may lie less than 8 pixels below the box's
    // lower edge, or anywhere higher.
    QVERIFY(form.ComboBox1->geometry().top() < form.CheckBox2->geometry().bottom() + 8);

    QList<Soziogrammart> asked;
    form.run = [&](const Parametertexte&, const Zusatzausgaben& zusaetze) {
        asked.append(zusaetze.soziogrammart);
        // Failing keeps the window open, so the second view can be chosen in the same one.
        Fail("Abbruch");
    };
    form.showFailure = [](const QString&, const QString&) {};
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::mouseClick(form.CheckBox2, Qt::LeftButton);
    QVERIFY(form.ComboBox1->isEnabled());
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    // Chosen by keyboard, as a user would: the field, then the arrow down.
    form.ComboBox1->setFocus();
    // With the list closed, the arrow key moves straight to the next entry, here from the first to
    // the second.
    QTest::keyClick(form.ComboBox1, Qt::Key_Down);
    QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("Zielscheibe"));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(asked, (QList<Soziogrammart>{Soziogrammart::Netz, Soziogrammart::Zielscheibe}));

    // A new window starts with "Netz" again.
    TForm1 neu;
    QCOMPARE(neu.ComboBox1->currentText(), QStringLiteral("Netz"));
}

// Lays a names file of the wrong length beside in.txt, then one of the right length, and looks at
// out.txt after each press.
void TestFenster::namesFileBesideInTxtIsCheckedBeforeTheRun()
{
    // A mark for the test: if it survives the press, the names were checked before the run emptied
    // out.txt.
    WriteFile(QStringLiteral("out.txt"), "alter Bericht");
    // \xFC is "ü" as a single Latin-1 byte and not valid UTF-8 by itself. An escape takes in all
    // hex digits that follow, so the letter after it must not be one of a to f.
    WriteFile(QStringLiteral("namen.txt"), "J\xFCrgen\r\nM\xFCller\r\n");
    TForm1 form;
    QStringList displays;
    form.showFailure = [&](const QString&, const QString& text) { displays.append(text); };
    form.show();
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(displays, QStringList{QStringLiteral("namen.txt enthält 2 Namen, die Matrix aber 3 Personen.")});
    QVERIFY(form.isVisible());
    QCOMPARE(ReadFile(QStringLiteral("out.txt")), QByteArray("alter Bericht"));

    // Three names for the three persons of the ring, so the count fits.
    WriteFile(QStringLiteral("namen.txt"), "J\xFCrgen\r\nM\xFCller\r\nAnna\r\n");
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(displays.size(), 1);
    QVERIFY(!form.isVisible());
    // The command line's folder holds no names file, so equality also shows that names leave
    // out.txt unchanged.
    QCOMPARE(ReadFile(QStringLiteral("out.txt")), CliReport(Cycle3, {}));
}

// Supplies main with a QApplication, which the widgets need. The .moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestFenster)
#include "test_fenster.moc"
