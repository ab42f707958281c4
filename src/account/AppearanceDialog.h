#pragma once

#include "account/core/SettingsFile.h"

#include <QDialog>
#include <QHash>

class ColourSwatch;

// Where the dialog previews its colours: the account home page.
class AppearanceTarget
{
public:
    virtual ~AppearanceTarget() = default;
    // One colour by its settings key, shown at once; the file is not touched.
    virtual void previewColour(const QString& key, quint32 colorRef) = 0;
    // The stored colours again (the dialog closed).
    virtual void applyAppearance() = 0;
};

// "个性化设置": six colour pickers with their captions, "默认" and "保存". Every pick is
// previewed on the target; closing, with or without saving, shows the stored colours again.
class AppearanceDialog : public QDialog
{
    Q_OBJECT
public:
    AppearanceDialog(AppearanceTarget& target, QWidget* owner);

    AppearanceColours shownColours() const;

    void restoreDefaults();
    void save();

protected:
    void done(int result) override;

private:
    void showColours(const AppearanceColours& colours);

    AppearanceTarget& m_target;
    QHash<QString, ColourSwatch*> m_swatches;
};
