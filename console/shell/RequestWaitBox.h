#pragma once

#include <QString>

#include <memory>

class QMessageBox;

// The box "please wait" of a request the agent takes long to answer: title
// "VYX", the given text, no buttons. While it shows it is modal to the whole
// console: the windows under it keep painting, but take no input until the
// request is answered and the box goes with the object.
class RequestWaitBox
{
public:
    // Its window's role (WM_WINDOW_ROLE on X11).
    static constexpr const char *WINDOW_ROLE = "request-wait";

    explicit RequestWaitBox(const QString &text);
    ~RequestWaitBox();
    RequestWaitBox(const RequestWaitBox &) = delete;
    RequestWaitBox &operator=(const RequestWaitBox &) = delete;

    // Whether a box shows now: the wait for the agent's reply then lets
    // input reach the box, which refuses it, instead of holding it for the
    // windows under it.
    static bool anyShown();

private:
    std::unique_ptr<QMessageBox> m_box;
};
