#pragma once

#include "account/core/SettingsFile.h"

#include <QStringList>
#include <QTableWidget>

// The sign-in records grid of the account home page: eight columns, one header row drawn
// in the grid itself and seven body rows, every cell centred. It never keeps a selection,
// swallows the right mouse button, and reports a double-click on its header row.
class SignInRecordsGrid : public QTableWidget
{
    Q_OBJECT
public:
    static constexpr int BodyRows = 7;
    // The header row's text height in pixels.
    static constexpr int HeaderFontHeight = 19;
    static constexpr int HighlightedIncome = 2; // 签到收入
    static constexpr int HighlightedTime = 6;   // 到账时间

    explicit SignInRecordsGrid(QWidget* parent = nullptr);

    // "title=width" entries; an entry without "=" takes 8 pixels per GBK byte of its title.
    static QStringList headerEntries();
    void buildHeader(const QStringList& entries);

    // Body rows 1 to 7; missing cells are empty. Rows beyond the seventh are not shown.
    void fillBody(const QList<QStringList>& rows);
    void clearBody();
    QString cellText(int row, int column) const;

    void setHeaderBackground(quint32 colorRef);
    void setHeaderText(quint32 colorRef);
    // All body columns; then the highlighted ones take their own colour again.
    void setBodyText(quint32 colorRef);
    void setHighlightText(quint32 colorRef);
    void applyColours(const AppearanceColours& colours);

Q_SIGNALS:
    void headerDoubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    QTableWidgetItem* itemAt(int row, int column);
    void paintColumn(int column, const QColor& colour);

    QColor m_bodyText;
    QColor m_highlightText;
};
