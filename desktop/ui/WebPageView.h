#pragma once
// The visible page of the web search form: a browser view that is told
// where to go and reports its download progress and the page's completion.
// TTextWebPage stands in until the embedded browser of the Internet
// Manager view is put in its place.

#include <QObject>
#include <QPointer>
#include <QUrl>

#include "desktop/ui/SingleGet.h"

class QTextBrowser;
class QWidget;

class TWebPageView : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The widget that shows the page (its objectName is the browser's name).
    virtual QWidget* Widget() = 0;
    virtual void Navigate(const QUrl& address) = 0;
    // The address last navigated to.
    virtual QUrl Address() const = 0;

signals:
    void ProgressChange(qint64 bytes);
    void DocumentComplete();
};

// The page fetched and shown as rich text: no scripts, no outside pictures;
// a link opens in the user's own browser.
class TTextWebPage : public TWebPageView {
    Q_OBJECT
public:
    explicit TTextWebPage(QObject* parent = nullptr);
    ~TTextWebPage() override;

    QWidget* Widget() override;
    void Navigate(const QUrl& address) override;
    QUrl Address() const override { return address_; }

private:
    QPointer<QTextBrowser> view_;
    TSingleGet page_;
    QUrl address_;
};
