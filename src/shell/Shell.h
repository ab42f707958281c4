#pragma once

#include <QWidget>

class AppContext;
class OrderLedger;

// The items of the navigation bar, left to right.
enum class Section
{
    None = 0,       // a view no navigation item shows
    UserCentre = 1, // the user centre when logged in, otherwise the login view
    Recharge,
    Verification,
    Tools,
    AccountHome,
    Funds,
    Records
};

// What a view may ask of the window that hosts it. The main window implements it; views
// never see the main window itself, and reach another view only through view<T>() where
// the two are coupled by design.
class Shell
{
public:
    virtual ~Shell() = default;

    virtual AppContext& context() const = 0;
    // The owner of message boxes and small dialogs.
    virtual QWidget* messageOwner() = 0;
    virtual void navigateTo(Section section) = 0;
    // The funds section on one of its pages (1 top-up, 2 credit transfer, 3 withdrawal).
    virtual void showFundsPage(int page) = 0;
    // Shows a view in its place (and the views that hold it); the others sharing that
    // place are hidden.
    virtual void showView(QWidget* view) = 0;
    // After a login: the user-centre panel with the funds summary.
    virtual void showLoggedInHome() = 0;
    // After a logout or a level change: the login view.
    virtual void showLoginView() = 0;
    // The logged-in account's single recharge orders in its journal (the pay-password
    // dialog records each order there before it goes out).
    virtual OrderLedger* orderLedger() const = 0;

    // The one view of type View in the window, built now if it was not yet (nullptr for a
    // type the window does not host).
    template <typename View> View* view()
    {
        return static_cast<View*>(viewOf(View::staticMetaObject));
    }
    // The view of type View if it has been built, otherwise nullptr (for effects that only
    // matter to a view already on screen).
    template <typename View> View* builtView() const
    {
        return static_cast<View*>(builtViewOf(View::staticMetaObject));
    }

protected:
    virtual QWidget* viewOf(const QMetaObject& type) = 0;
    virtual QWidget* builtViewOf(const QMetaObject& type) const = 0;
};
