#pragma once
// The main window: the explanations, the four parameter fields and the button
// that starts the analysis run.

#include <QWidget>

#include <functional>

#include "zusatz/zusatzlauf.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    QLabel* const Label1;
    QLabel* const Label2;
    QPushButton* const Button1;
    QLineEdit* const Edit1;
    QLabel* const Label3;
    QLineEdit* const Edit2;
    QLineEdit* const Edit3;
    QLabel* const Label4;
    QLineEdit* const Edit4;
    QLabel* const Label5;
    // The outputs beside out.txt, in the room the parameters leave free.
    QCheckBox* const CheckBox1;  // the workbook out.xlsx
    QCheckBox* const CheckBox2;  // the sociogram out.svg and out.pdf
    QLabel* const Label6;        // names the sociogram's view
    QComboBox* const ComboBox1;  // the sociogram's view
    QLabel* const Label7;        // what the names file does for those outputs

    void Button1Click();
    void Edit1Change(const QString& text);
    void Edit2Change(const QString& text);
    void Edit3Change(const QString& text);
    void Edit4Change(const QString& text);

    // The run that the button starts, noting whether it wrote the not-square
    // text; tests put their own in its place.
    std::function<void(const Parametertexte&, const Zusatzausgaben&)> run =
        [this](const Parametertexte& texte, const Zusatzausgaben& zusaetze) {
            notSquare_ = AnalyseMitZusaetzen(texte, zusaetze).art == Berichtsart::NichtQuadratisch;
        };

    // Shows a failure of the run; by default a modal stop box with one OK
    // button. Tests capture the title and text here instead.
    std::function<void(const QString& title, const QString& text)> showFailure;
    // Shows why in.txt is not square after the run wrote the not-square text,
    // before the window closes; by default a modal information box.
    std::function<void(const QString& title, const QString& text)> showNote;

protected:
    void changeEvent(QEvent* event) override;
    // Return or Enter that no field takes presses "o.k.", as in a dialog.
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    Parametertexte texte_;
    bool notSquare_ = false;  // the last run wrote the not-square text
    bool frameFitted_ = false;
};
