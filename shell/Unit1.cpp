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

#include "textio/fehler.h"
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

QString DescriptionText()
{
    const QStringList pieces{
        QStringLiteral("Das Programm erlaubt es, verschiedene Kennwerte eines Beziehungsnetzes zu berechnen. Dazu muss eine "
                       "Beziehungsmatrix in die Datei "),
        QStringLiteral("in.txt"),
        QStringLiteral(" eingegeben werden (diese kann z.B. aus Excel kopiert werden, wobei darauf geachtet werden muss, "
                       "dass am Schluss das unsichtbare Absatzzeichen gelöscht werden muss). Die Matrix darf nur Zahlen enthalten, "
                       "alle Zellen der Matrix müssen eine Zahl enthalten, zwischen den Zellen muss ein Leerschlag stehen und "
                       "die Matrix muss quadratisch sein. Achten Sie darauf, dass nicht am Ende der Matrix leere Zellen oder "
                       "ein Zeilenumbruch steht. Die Ausgabe erfolgt auf der Datei "),
        QStringLiteral("out.txt"),
        QStringLiteral(". Die Datei kann mit Hilfe von Excel geöffnet werden, indem man als Format "),
        QStringLiteral("text"),
        QStringLiteral(" wählt und dann Trennzeichen "),
        QStringLiteral(";"),
        QStringLiteral(" - oder falls man ein anderes Trennzeichen gewählt hat - dieses wählt. Die Ausgabe auf "),
        QStringLiteral("out.txt"),
        QStringLiteral(" wurde so gestaltet, dass das Einlesen mit Excel erleichtert wird. Wahlweise entstehen daneben "
                       "out.xlsx, out.svg und out.pdf; eine Datei "),
        QStringLiteral("namen.txt"),
        QStringLiteral(" neben in.txt (freiwillig, ein Name je Zeile, in der Reihenfolge der Matrix) gibt den Personen ihre Namen."),
    };
    return pieces.join(QLatin1Char('"'));
}

QString PowersText()
{
    return QStringLiteral("Hier können Sie eine Zahl x <> 0 eingeben = Gewicht für die Potenzen der ersten k Potenzen der "
                          "Beziehungsmatrix (Wirkt sich auf 2.11. PZRSeGN und 2.12. PSRSeGN aus)")
        + QString(24, u' ') + QStringLiteral("x =") + QString(28, u' ') + QStringLiteral("k =") + QString(2, u' ');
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
      Button1(new QPushButton(QStringLiteral("o.k."), this)),
      Edit1(new QLineEdit(this)),
      Label3(new QLabel(this)),
      Edit2(new QLineEdit(this)),
      Edit3(new QLineEdit(this)),
      Label4(new QLabel(this)),
      Edit4(new QLineEdit(this)),
      Label5(new QLabel(this)),
      CheckBox1(new QCheckBox(QStringLiteral("Zusätzlich als Arbeitsmappe speichern (out.xlsx)"), this)),
      CheckBox2(new QCheckBox(QStringLiteral("Zusätzlich das Soziogramm zeichnen (out.svg, out.pdf)"), this)),
      Label6(new QLabel(QStringLiteral("Ansicht:"), this)),
      ComboBox1(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("Quarvelin"));
    move(242, 178);
    resize(OuterSize);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Cream);
    setPalette(palette);
    setFont(WindowFont(11));

    SetUpLabel(Label1, {8, 8, 699, 216}, Cream, DescriptionText(), true);
    Label1->setFont(WindowFont(16));
    SetUpLabel(Label2, {16, 432, 691, 20}, palette.color(QPalette::ToolTipBase),
               QStringLiteral("Ideen für die Weiterentwicklung dieses Programms können Sie schicken an quarvelin@example.org"),
               true);
    Label2->setFont(WindowFont(16));
    SetUpLabel(Label3, {8, 232, 425, 39}, MoneyGreen, PowersText(), true);
    SetUpLabel(Label4, {520, 352, 110, 13}, MoneyGreen, QStringLiteral("Trennzeichen Ausgabe"), false);
    SetUpLabel(Label5, {8, 320, 424, 39}, MoneyGreen,
               QStringLiteral("Hier können Sie ein Gewicht x <> 0 eingeben, welches die Anzahl der Beziehungen k-ten Grades "
                              "mit x^k gewichtet - im Fall, dass die indirekten Beziehungen nur einmal gezählt werden "
                              "(wirkt sich auf 2.16. IndBez aus)"),
               true);

    // Unchecked at every start: the program keeps no state, and a user's own
    // out.svg must not vanish unasked.
    CheckBox2->setGeometry(440, 296, 290, 21);
    CheckBox2->setToolTip(QStringLiteral("Zeichnet das Netz als Bild out.svg und out.pdf neben out.txt: ein Kreis je "
                                         "Person, Pfeile für die Wahlen, gestrichelt die Ablehnungen, die Cliquen in "
                                         "eigenen Farben"));
    // The line of the box has no room left; the view sits below its text.
    Label6->setGeometry(459, 322, 44, 17);
    Label6->setBuddy(ComboBox1);  // names the field for screen readers
    ComboBox1->setGeometry(504, 320, 110, 21);
    ComboBox1->addItems({QStringLiteral("Netz"), QStringLiteral("Zielscheibe")});
    ComboBox1->setToolTip(QStringLiteral("Netz: nach den Beziehungen angeordnet, jede Clique beieinander; "
                                         "Zielscheibe: die am häufigsten Gewählten in der Mitte"));
    ComboBox1->setEnabled(false);
    Label6->setEnabled(false);

    Button1->setGeometry(640, 400, 75, 25);
    Button1->setDefault(true);
    SetUpEdit(Edit1, {8, 272, 89, 21}, QStringLiteral("1"),
              QStringLiteral("Potenzen der auf 1 zurückgesetzten Beziehungsmatrix (default = 1)"));
    SetUpEdit(Edit2, {104, 272, 121, 21}, QStringLiteral("n"),
              QStringLiteral("default = n (Anzahl der Personen des Netzes)"));
    SetUpEdit(Edit3, {520, 368, 217, 21}, QStringLiteral(";"), QStringLiteral("Default = ;"));
    SetUpEdit(Edit4, {8, 360, 217, 21}, QStringLiteral("1"), QStringLiteral("Default = 1"));

    setTabOrder(Button1, Edit1);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Edit3);
    CheckBox1->setGeometry(440, 272, 290, 21);
    CheckBox1->setToolTip(QStringLiteral("Speichert den Bericht zusätzlich als Arbeitsmappe out.xlsx: dieselben Zahlen "
                                         "wie out.txt, als Zahlen in Tabellenblättern (Bericht, Indirekte "
                                         "Beziehungen, Beziehungsmatrix)"));

    setTabOrder(Edit3, Edit4);
    setTabOrder(Edit4, CheckBox1);
    setTabOrder(CheckBox1, CheckBox2);
    setTabOrder(CheckBox2, ComboBox1);
    Button1->setFocus();

    showFailure = [this](const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, this);
        // The message quotes the parameter text as typed, markup included.
        box.setTextFormat(Qt::PlainText);
        box.exec();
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
            run(texte_, zusaetze);
        }
        close();
        return;
    } catch (...) {
        // Whatever ends the run, the user reads why in German.
        message = MessageOf(std::current_exception());
    }
    const std::string title = ProgramTitle(QCoreApplication::applicationFilePath().toStdString());
    showFailure(QString::fromStdString(title), QString::fromStdString(MitErklaerung(DisplayText(message))));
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
