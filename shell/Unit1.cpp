#include "shell/Unit1.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QStringList>

#include <exception>
#include <string>
#include <string_view>

#include "textio/eingabehinweis.h"
#include "textio/fehler.h"
#include "textio/oberflaeche.h"
#include "textio/umwandlung.h"

namespace {

constexpr QSize OuterSize{747, 480};
constexpr QColor Cream{255, 251, 240};
constexpr QColor MoneyGreen{192, 220, 192};

// The window was laid out for "MS Sans Serif", which Linux lacks. Liberation
// Sans, condensed a little, comes close: MS Sans Serif sets narrower than
// Arial's metrics. At full width Label2 and Label4 overflow their boxes, and
// Label3 wraps before "aus)", which pushes "x =" off its edit.
QFont WindowFont(int pixelSize)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setStretch(95);
    font.setPixelSize(pixelSize);
    return font;
}

void SetUpLabel(QLabel* label, const QRect& place, const QColor& colour, const QString& text, bool wordWrap)
{
    label->setGeometry(place);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, colour);
    label->setPalette(palette);
    // Plain text: Label3's "<>" is no markup and its runs of blanks must stay.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(wordWrap);
    label->setText(text);
}

void SetUpEdit(QLineEdit* edit, const QRect& place, const QString& text, const QString& toolTip)
{
    edit->setGeometry(place);
    edit->setText(text);
    edit->setToolTip(toolTip);
}

// One text of the table that the window shares with the page.
QString Text(std::string_view name)
{
    const std::string_view text = Oberflaechentext(name);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The blanks put "x =" above Edit1 and "k =" above Edit2 once the label wraps.
QString PowersText()
{
    return Text("potenzen.hilfe") + QString(24, u' ') + Text("gewicht.marke") + QString(28, u' ') +
           Text("potenzen.marke") + QString(2, u' ');
}

// The outputs beside out.txt take the free column right of Label3 and
// Label5, above Label4. Both boxes are unchecked at every start: the program
// keeps no state, and a user's own out.xlsx or out.svg must not vanish unasked.
void SetUpOutputs(TForm1& form)
{
    form.CheckBox1->setGeometry(448, 216, 289, 21);
    form.CheckBox1->setToolTip(Text("arbeitsmappe.tipp"));
    form.CheckBox2->setGeometry(448, 238, 289, 21);
    form.CheckBox2->setToolTip(Text("soziogramm.tipp"));
    // The view sits below its box's text; "Netz" at every start, like the
    // command line's default.
    form.Label6->setGeometry(467, 262, 128, 17);
    form.Label6->setBuddy(form.ComboBox1);  // names the field for screen readers
    form.ComboBox1->setGeometry(596, 260, 110, 21);
    form.ComboBox1->addItems({Text("ansicht.netz"), Text("ansicht.zielscheibe")});
    form.ComboBox1->setToolTip(Text("ansicht.tipp"));
    form.ComboBox1->setEnabled(false);
    form.Label6->setEnabled(false);
    // The row from 284 to 305 stays free for one more output's box.
    SetUpLabel(form.Label7, {448, 308, 289, 27}, Cream, Text("zusatz.hilfe"), true);
    form.Label7->setToolTip(Text("namen.tipp"));
}

QString Title() { return QString::fromStdString(ProgramTitle(QCoreApplication::applicationFilePath().toStdString())); }

// A box with one OK button; its text quotes parameter texts and in.txt as they are, markup included.
void ShowBox(QWidget* owner, QMessageBox::Icon icon, const QString& title, const QString& text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// The run may take a while; the cursor comes back on every way out of it.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent),
      Label1(new QLabel(this)),
      Label2(new QLabel(this)),
      Button1(new QPushButton(Text("ok"), this)),
      Edit1(new QLineEdit(this)),
      Label3(new QLabel(this)),
      Edit2(new QLineEdit(this)),
      Edit3(new QLineEdit(this)),
      Label4(new QLabel(this)),
      Edit4(new QLineEdit(this)),
      Label5(new QLabel(this)),
      CheckBox1(new QCheckBox(Text("arbeitsmappe.marke"), this)),
      CheckBox2(new QCheckBox(Text("soziogramm.marke") + u' ' + Text("soziogramm.dateien"), this)),
      Label6(new QLabel(Text("ansicht.marke") + u':', this)),
      ComboBox1(new QComboBox(this)),
      Label7(new QLabel(this))
{
    setWindowTitle(Text("titel"));
    move(242, 178);
    resize(OuterSize);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Cream);
    setPalette(palette);
    setFont(WindowFont(11));

    SetUpLabel(Label1, {8, 8, 699, 200}, Cream, Text("einleitung") + u' ' + Text("beschreibung"), true);
    Label1->setFont(WindowFont(16));
    SetUpLabel(Label2, {16, 416, 691, 20}, palette.color(QPalette::ToolTipBase), Text("kontakt"), true);
    Label2->setFont(WindowFont(16));
    SetUpLabel(Label3, {8, 216, 425, 39}, MoneyGreen, PowersText(), true);
    SetUpLabel(Label4, {520, 336, 110, 13}, MoneyGreen, Text("trennzeichen.marke"), false);
    SetUpLabel(Label5, {8, 304, 424, 39}, MoneyGreen, Text("indgewicht.hilfe"), true);

    Button1->setGeometry(640, 384, 75, 25);
    Button1->setDefault(true);
    SetUpEdit(Edit1, {8, 256, 89, 21}, QStringLiteral("1"), Text("gewicht.tipp"));
    SetUpEdit(Edit2, {104, 256, 121, 21}, QStringLiteral("n"), Text("potenzen.tipp"));
    SetUpEdit(Edit3, {520, 352, 217, 21}, QStringLiteral(";"), Text("trennzeichen.tipp"));
    SetUpEdit(Edit4, {8, 344, 217, 21}, QStringLiteral("1"), Text("indgewicht.tipp"));

    SetUpOutputs(*this);

    setTabOrder(Button1, Edit1);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Edit3);
    setTabOrder(Edit3, Edit4);
    setTabOrder(Edit4, CheckBox1);
    setTabOrder(CheckBox1, CheckBox2);
    setTabOrder(CheckBox2, ComboBox1);
    Button1->setFocus();

    showFailure = [this](const QString& title, const QString& text) {
        ShowBox(this, QMessageBox::Critical, title, text);
    };
    showNote = [this](const QString& title, const QString& text) {
        ShowBox(this, QMessageBox::Information, title, text);
    };

    // Connected after the initial texts, so the parameter texts start empty.
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(CheckBox2, &QCheckBox::toggled, this, [this](bool checked) {
        ComboBox1->setEnabled(checked);
        Label6->setEnabled(checked);
    });
    connect(Edit1, &QLineEdit::textChanged, this, [this](const QString& text) { Edit1Change(text); });
    connect(Edit2, &QLineEdit::textChanged, this, [this](const QString& text) { Edit2Change(text); });
    connect(Edit3, &QLineEdit::textChanged, this, [this](const QString& text) { Edit3Change(text); });
    connect(Edit4, &QLineEdit::textChanged, this, [this](const QString& text) { Edit4Change(text); });
}

void TForm1::Button1Click()
{
    std::string message;
    try {
        {
            const BusyCursor busy;
            Zusatzausgaben zusaetze;
            // A second window in the folder waits for the first one's run.
            zusaetze.warten = true;
            if (CheckBox1->isChecked())
                zusaetze.arbeitsmappe = "out.xlsx";
            if (CheckBox2->isChecked()) {
                zusaetze.soziogramm = "out.svg";
                zusaetze.soziogrammpdf = "out.pdf";
                zusaetze.soziogrammart =
                    ComboBox1->currentIndex() == 1 ? Soziogrammart::Zielscheibe : Soziogrammart::Netz;
            }
            notSquare_ = false;
            run(texte_, zusaetze);
        }
        // out.txt says only that in.txt is not square; the note says why.
        if (const std::string hinweis = notSquare_ ? EingabehinweisZuDatei("in.txt") : ""; !hinweis.empty())
            showNote(Title(), QString::fromStdString(hinweis));
        close();
        return;
    } catch (...) {
        // Whatever ends the run, the user reads why in German.
        message = MessageOf(std::current_exception());
    }
    std::string text = MitErklaerung(DisplayText(message));
    if (const std::string hinweis = IstLesefehler(message) ? EingabehinweisZuDatei("in.txt") : ""; !hinweis.empty())
        text += "\n" + hinweis;
    showFailure(Title(), QString::fromStdString(text));
}

void TForm1::Edit1Change(const QString& text) { texte_.gewicht = text.toStdString(); }
void TForm1::Edit2Change(const QString& text) { texte_.potenzen = text.toStdString(); }
void TForm1::Edit3Change(const QString& text) { texte_.trennzeichen = text.toStdString(); }
void TForm1::Edit4Change(const QString& text) { texte_.indgewicht = text.toStdString(); }

void TForm1::changeEvent(QEvent* event)
{
    // Qt's word for the system announcing changed regional settings.
    if (event->type() == QEvent::LocaleChange)
        ReadDecimalSeparator();
    QWidget::changeEvent(event);
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        Button1->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm1::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // A window manager's frame is known only once it has framed the window.
    // The outer size counts the frame in, so the client area gives way, once.
    const QSize frame = frameGeometry().size() - size();
    if (!frameFitted_ && !frame.isNull()) {
        frameFitted_ = true;
        resize(OuterSize - frame);
    }
}
