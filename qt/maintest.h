#pragma once

#include "form_button.h"
#include "form_combo_box.h"
#include "form_controls.h"
#include "form_label.h"
#include "form_panel.h"
#include "form_spin_edit.h"
#include "form_values.h"
#include "programmer.h"

#include <QWidget>

// The tool's one window, as Qt glue over the toolkit-free window behaviour.
//
// The class, its 25 control members and its ButtonNClick handlers carry the names the control
// table uses, as the Windows window's do, so that each control and handler is found under one
// name in the table, both front ends and the tests. Data flows one way: the control table
// builds the controls (places scaled, texts, items, tab order); a click runs its ButtonNClick
// handler, which hands the button's table action to the dispatcher; the dispatcher reads the
// controls, runs the command, which makes one call through the Programmer, and gives back the
// label update, if any, which the handler shows.
// No other event is handled.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(zembra::Programmer& programmer, QWidget* parent = nullptr);

    // The area that holds the controls, scrolled when the window is smaller than they need.
    QWidget* clientArea() const { return client_; }

    FormButton* Button1;
    FormButton* Button2;
    FormButton* Button3;
    FormButton* Button4;
    FormButton* Button5;
    FormLabel* Label1;
    FormButton* Button6;
    FormPanel* Panel1;
    FormButton* Button7;
    FormComboBox* ComboBox1;
    FormComboBox* ComboBox2;
    FormComboBox* ComboBox3;
    FormComboBox* ComboBox4;
    FormButton* Button8;
    FormPanel* Panel2;
    FormSpinEdit* SpinEdit1;
    FormButton* Button9;
    FormComboBox* ComboBox5;
    FormComboBox* ComboBox6;
    FormButton* Button10;
    FormLabel* Label2;
    FormButton* Button11;
    FormButton* Button12;
    FormButton* Button13;
    FormLabel* Label3;

    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);
    void Button3Click(QObject* Sender);
    void Button4Click(QObject* Sender);
    void Button5Click(QObject* Sender);
    void Button6Click(QObject* Sender);
    void Button7Click(QObject* Sender);
    void Button8Click(QObject* Sender);
    void Button9Click(QObject* Sender);
    void Button10Click(QObject* Sender);
    void Button11Click(QObject* Sender);
    void Button12Click(QObject* Sender);
    void Button13Click(QObject* Sender);

private:
    void bindMembers();
    void wireClicks();
    // Runs the button's table action and shows its label update, if any.
    void runAction(const FormButton& button);
    // Sizes the client area to hold the controls and the labels as they now stand.
    void fitClientArea();

    zembra::Programmer& programmer_;
    QWidget* client_;
    QSize controlsExtent_; // what the controls need at their starting sizes
    ControlsByName controls_;
    FormValues values_;
};
