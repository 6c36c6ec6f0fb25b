/*
 * Builds the main window from the layout table and turns button clicks into commands on the
 * programmer. createControls makes the controls and names them, bindMembers finds them by those
 * names and fills the member pointers, and wireClicks connects the buttons through these pointers.
 * A click runs its handler inside runGuarded, so an exception from a command ends in a message
 * box. Handlers read their input from the combo boxes and the spin edit at the time of the click,
 * and two of them write a result into a label.
 */
#include "maintest.h"

#include "connection_commands.h"
#include "error_text.h"
#include "form_layout.h"
#include "layout_scaling.h"
#include "pin_commands.h"
#include "program_icon.h"
#include "readout_commands.h"
#include "window_font.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>
#include <map>

namespace layout = zembra::layout;
namespace commands = zembra::commands;

TForm1::TForm1(zembra::Programmer& programmer, QWidget* parent)
    : QWidget(parent), programmer_(programmer), scrollArea_(new QScrollArea(this)),
      client_(new QWidget) {
    const layout::WindowSpec& window = layout::mainWindow();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromStdString(window.caption));
    setWindowIcon(programIcon());
    // Set before createControls runs, which measures this font to find the scale for the controls'
    // places.
    setFont(windowFont(window, logicalDpiY()));

    // The window's background takes the button colour, which the client area inherits through the
    // palette.
    QPalette buttonFace = palette();
    buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
    setPalette(buttonFace);
    setAutoFillBackground(true);

    // The controls sit at fixed places on a client area as large as they need; the window
    // scrolls it when it is smaller.
    auto* frameLayout = new QVBoxLayout(this);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(scrollArea_);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    // The client area keeps the size that createControls gives it, so scroll bars appear when the
    // window is smaller.
    scrollArea_->setWidgetResizable(false);
    client_->setObjectName(QStringLiteral("ClientArea"));
    // In place before the controls exist, so they take the window's font and palette as they
    // are created rather than all over again when moved in.
    scrollArea_->setWidget(client_);

    // The order matters: bindMembers looks for the object names set by createControls, and
    // wireClicks uses the pointers set by bindMembers.
    createControls();
    bindMembers();
    wireClicks();

    move(window.outer.left, window.outer.top);
    resize(window.outer.width, window.outer.height);
    // Button1 comes first in the focus chain. Its pointer is valid only after bindMembers.
    Button1->setFocus();
}

// The layout stores the size with the frame, while resize() takes it without, so the frame's
// measured size is subtracted. If the frame adds 8 by 30 pixels, 605 x 458 becomes 597 x 428.
// While no frame is known the difference is zero, so the method can be called again once it is.
void TForm1::applyOuterSize() {
    // A maximized, minimized or full-screen window keeps the geometry of that state.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    const layout::Rect& outer = layout::mainWindow().outer;
    const QSize frame = frameGeometry().size() - geometry().size();
    resize(outer.width - frame.width(), outer.height - frame.height());
    move(outer.left, outer.top);
}

// Walks the table once, creating each control under its parent and placing it, then sizes the
// client area and links the Tab order.
void TForm1::createControls() {
    const layout::WindowSpec& window = layout::mainWindow();
    // Where the font's "0" is no longer as high as at design time, every place scales with it.
    const int fontZeroHeight = zeroHeight(font());

    // Maps names to created widgets, with the empty name standing for the client area. at() throws
    // for an unknown name, so a panel's row must come before the rows of its children.
    std::map<std::string, QWidget*> parents{{std::string(), client_}};
    QSize extent;
    for (const layout::ControlSpec& entry : layout::mainWindowControls()) {
        QWidget* parent = parents.at(entry.parent);
        const QString text = QString::fromStdString(entry.text);
        QWidget* control = nullptr;
        switch (entry.kind) {
        case layout::ControlKind::Label: {
            auto* label = new FormLabel(parent);
            label->setText(text);
            control = label;
            break;
        }
        case layout::ControlKind::Button: {
            auto* button = new FormButton(parent);
            button->setText(text);
            control = button;
            break;
        }
        case layout::ControlKind::Panel:
            control = new FormPanel(parent);
            break;
        case layout::ControlKind::ComboBox: {
            auto* combo = new FormComboBox(parent);
            QStringList items;
            for (const std::string& item : entry.items)
                items << QString::fromStdString(item);
            combo->addItems(items);
            combo->setCurrentIndex(0);
            control = combo;
            break;
        }
        case layout::ControlKind::SpinEdit:
            control = new FormSpinEdit(window.spinMinimum, window.spinMaximum, parent);
            break;
        }
        // bindMembers finds the control by this name.
        control->setObjectName(QString::fromStdString(entry.name));
        control->setAccessibleDescription(QString::fromStdString(entry.name));
        // When the measured height equals the design height, the places stay as stored.
        const layout::Rect place =
            layout::scaledRect(entry.place, fontZeroHeight, window.designZeroHeight);
        control->setGeometry(place.left, place.top, place.width, place.height);
        // Panel children are left out, since their places are relative to the panel. At design
        // size the extent is 569 x 365: Button11 ends at 423 + 146 and Label1 at 349 + 16.
        if (entry.parent.empty())
            extent = extent.expandedTo(QSize(place.left + place.width, place.top + place.height));
        parents[entry.name] = control;
    }
    client_->resize(extent);

    QWidget* previous = nullptr;
    // Runs after the loop above because the chain links controls in a different order from their
    // creation. Panels are not part of it; their children are.
    for (const std::string& name : layout::focusChain(layout::mainWindowControls())) {
        QWidget* control = parents.at(name);
        if (previous)
            setTabOrder(previous, control);
        previous = control;
    }
}

// The lambda takes the widget type from the member it fills, and findChild searches inside the
// panels too. A name or type that does not match gives a null pointer, which the assertion catches
// in debug builds only. A new member needs a row in the layout table and a line here.
void TForm1::bindMembers() {
    const auto control = [this](auto*& member, const char* name) {
        member = client_->findChild<std::remove_reference_t<decltype(member)>>(QLatin1String(name));
        Q_ASSERT(member);
    };
    control(Button1, "Button1");
    control(Button2, "Button2");
    control(Button3, "Button3");
    control(Button4, "Button4");
    control(Button5, "Button5");
    control(Label1, "Label1");
    control(Button6, "Button6");
    control(Panel1, "Panel1");
    control(Button7, "Button7");
    control(ComboBox1, "ComboBox1");
    control(ComboBox2, "ComboBox2");
    control(ComboBox3, "ComboBox3");
    control(ComboBox4, "ComboBox4");
    control(Button8, "Button8");
    control(Panel2, "Panel2");
    control(SpinEdit1, "SpinEdit1");
    control(Button9, "Button9");
    control(ComboBox5, "ComboBox5");
    control(ComboBox6, "ComboBox6");
    control(Button10, "Button10");
    control(Label2, "Label2");
    control(Button11, "Button11");
    control(Button12, "Button12");
    control(Button13, "Button13");
    control(Label3, "Label3");
}

// Needs the pointers from bindMembers, as wire connects to the button it is given.
void TForm1::wireClicks() {
    wire(Button1, &TForm1::Button1Click);
    wire(Button2, &TForm1::Button2Click);
    wire(Button3, &TForm1::Button3Click);
    wire(Button4, &TForm1::Button4Click);
    wire(Button5, &TForm1::Button5Click);
    wire(Button6, &TForm1::Button6Click);
    wire(Button7, &TForm1::Button7Click);
    wire(Button8, &TForm1::Button8Click);
    wire(Button9, &TForm1::Button9Click);
    wire(Button10, &TForm1::Button10Click);
    wire(Button11, &TForm1::Button11Click);
    wire(Button12, &TForm1::Button12Click);
    wire(Button13, &TForm1::Button13Click);
}

// The clicked button is handed to the handler as its argument. With the window as the connection's
// context, the connection ends when the window is destroyed.
void TForm1::wire(FormButton* button, Handler handler) {
    connect(button, &QPushButton::clicked, this,
            [this, button, handler] { runGuarded([&] { (this->*handler)(button); }); });
}

// An error inside a handler is shown in a stop box titled with the program's title; the window
// stays as it was and goes on. Nothing may escape into Qt's event loop.
void TForm1::runGuarded(const std::function<void()>& handler) {
    // Stays empty for an exception not derived from std::exception; the box then appears without
    // text.
    std::string message;
    try {
        handler();
        return;
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
    }
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(),
                    QString::fromStdString(zembra::errorBoxText(message)), QMessageBox::Ok, this);
    // Blocks the handler's caller until the box is closed, while a nested event loop keeps the
    // program's windows painted.
    box.exec();
}

// This handler and the six after it take no input from the window and show no result in it. What
// their commands throw is caught in runGuarded.
void TForm1::Button1Click(QObject*) {
    commands::openZembra(programmer_);
}
void TForm1::Button2Click(QObject*) {
    commands::closeZembra(programmer_);
}
void TForm1::Button3Click(QObject*) {
    commands::setActiveLed(programmer_);
}
void TForm1::Button4Click(QObject*) {
    commands::powerOnVdd(programmer_);
}
void TForm1::Button6Click(QObject*) {
    commands::powerOffVdd(programmer_);
}
void TForm1::Button11Click(QObject*) {
    commands::checkGoButton(programmer_);
}
void TForm1::Button12Click(QObject*) {
    commands::checkSupplyVoltage(programmer_);
}

// The positions in the lists are passed, not their texts: "D - HiZ" is 0 and "D - High" is 2. A
// field whose edited text selects no item gives -1, which is passed on as it is.
void TForm1::Button7Click(QObject*) {
    commands::setPins(programmer_, {ComboBox1->currentIndex(), ComboBox2->currentIndex(),
                                    ComboBox3->currentIndex(), ComboBox4->currentIndex()});
}

void TForm1::Button8Click(QObject*) {
    commands::getPins(programmer_);
}

// A mouse click moves the focus to the button first, so the spin edit has already brought its
// number into range. The mode is again a list position: "Mode 1" is 0 and "Mode 3" is 1.
void TForm1::Button9Click(QObject*) {
    commands::shiftByte(programmer_, SpinEdit1->value(), ComboBox5->currentIndex());
}

// Uses the same number and mode fields as Button9Click, plus the position chosen in ComboBox6,
// where "D" is 0 and "I" is 3.
void TForm1::Button10Click(QObject*) {
    commands::shiftByteOutIn(programmer_, SpinEdit1->value(), ComboBox5->currentIndex(),
                             ComboBox6->currentIndex());
}

// The command runs before the caption is set, so if it throws, the label keeps its previous text.
void TForm1::Button5Click(QObject*) {
    Label1->setCaption(QString::fromStdString(commands::readReturnedValue(programmer_)));
}

// As in Button5Click, a failed read leaves the label unchanged.
void TForm1::Button13Click(QObject*) {
    Label3->setCaption(QString::fromStdString(commands::readProgrammerList(programmer_)));
}
