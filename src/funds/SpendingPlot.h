#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

// What the spending chart draws, worked out by the window: bars per kind and day (with a tool
// tip each), the balance line, the axes' titles and ranges.
struct SpendingPlotData
{
    QStringList kinds;
    QList<QColor> colours;
    QStringList dayLabels;
    QString dayTitle;
    QList<QList<double>> spend; // [kind][day]
    QList<QStringList> tips;    // [kind][day]
    QList<double> balance;      // [day]
    double spendTop = 10;
    double balanceLow = 0;
    double balanceHigh = 10;
    QFont labelFont;
    QFont titleFont;
};

// The chart itself. It lives in a module of its own (libvardelo_spending_chart, Qt Charts),
// loaded the first time a chart is shown, so the program does not map Qt Charts and OpenGL
// at start. The module exports vardelo_create_spending_plot.
class SpendingPlot : public QWidget
{
public:
    using QWidget::QWidget;
    virtual void showData(const SpendingPlotData& data) = 0;
};

using SpendingPlotFactory = SpendingPlot* (*)(QWidget* parent);
