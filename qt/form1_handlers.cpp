// The click handlers: each runs its button's action from the control table.

#include "maintest.h"

void TForm1::Button1Click(QObject*) {
    runAction(*Button1);
}
void TForm1::Button2Click(QObject*) {
    runAction(*Button2);
}
void TForm1::Button3Click(QObject*) {
    runAction(*Button3);
}
void TForm1::Button4Click(QObject*) {
    runAction(*Button4);
}
void TForm1::Button5Click(QObject*) {
    runAction(*Button5);
}
void TForm1::Button6Click(QObject*) {
    runAction(*Button6);
}
void TForm1::Button7Click(QObject*) {
    runAction(*Button7);
}
void TForm1::Button8Click(QObject*) {
    runAction(*Button8);
}
void TForm1::Button9Click(QObject*) {
    runAction(*Button9);
}
void TForm1::Button10Click(QObject*) {
    runAction(*Button10);
}
void TForm1::Button11Click(QObject*) {
    runAction(*Button11);
}
void TForm1::Button12Click(QObject*) {
    runAction(*Button12);
}
void TForm1::Button13Click(QObject*) {
    runAction(*Button13);
}
