#include "DisplayLoss.h"

#include <QGuiApplication>
#include <qpa/qplatformnativeinterface.h>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

namespace {

// Qt's own status for a display it cannot use.
constexpr int kDisplayLostStatus = 1;

using HasError = int (*)(void *);
using IoErrorHandler = int (*)(void *);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);

QtMessageHandler previousHandler = nullptr;
void *xcbConnection = nullptr;
HasError connectionHasError = nullptr;

// While the platform starts: Qt's message, then the status instead of an
// abort.
void onStartMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        if (previousHandler)
            previousHandler(type, context, message);
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(message));
    _exit(kDisplayLostStatus);
}

int onIoError(void *)
{
    _exit(kDisplayLostStatus);
}

void onExit()
{
    if (xcbConnection && connectionHasError && connectionHasError(xcbConnection) != 0)
        _exit(kDisplayLostStatus);
}

// A function of a library the xcb platform has loaded; the programs link no
// X library themselves.
void *loadedSymbol(const char *library, const char *name)
{
    void *handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    return handle ? dlsym(handle, name) : nullptr;
}

} // namespace

void prepareForDisplayLoss(Drawing drawing)
{
    if (drawing == Drawing::WithoutOpenGl && qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    previousHandler = qInstallMessageHandler(&onStartMessage);
}

void endQuietlyOnDisplayLoss()
{
    qInstallMessageHandler(previousHandler);
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    if (auto set =
            reinterpret_cast<SetIoErrorHandler>(loadedSymbol("libX11.so.6", "XSetIOErrorHandler")))
        set(&onIoError);
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    xcbConnection = native ? native->nativeResourceForIntegration("connection") : nullptr;
    connectionHasError =
        reinterpret_cast<HasError>(loadedSymbol("libxcb.so.1", "xcb_connection_has_error"));
    // Runs before the teardown of every library loaded so far.
    std::atexit(&onExit);
}
