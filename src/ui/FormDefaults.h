#pragma once

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

// The starting values of a form's inputs, taken once the form is built and put back when
// the form returns to its logged-out form: typed text (or the placeholder), ticks, options,
// list choices and dates. Ticks and options are put back by a click, so the form's own
// handlers follow as if the user had chosen them. An input a request holds keeps its value.
class FormDefaults
{
public:
    // Takes every input below form as it is now.
    void capture(QWidget* form);
    void restore() const;

private:
    struct Input
    {
        QPointer<QWidget> control;
        QString text;
        bool checked = false;
        int index = -1;
        QDateTime when;
    };
    QList<Input> m_inputs;
};
