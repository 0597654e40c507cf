/*
 * Drives the console's main window. Commands arrive as events, are looked up by id and become
 * calls on the QML tree or new context properties for it. init must come first, since it fills the
 * context and loads the document. A screen change sets the current screen, on which the periodic
 * refresh depends, and the logged-in flag, which gates keep-alives and late list refreshes. Two
 * timers send actions through the controller; such a request may change the screen before it
 * returns, so code after a send has to look at the state again.
 */
#include "MainView.h"

#include "AbstractActionObject.h"
#include "AbstractAppData.h"
#include "AbstractAppEvent.h"
#include "AgentQmlApplicationEngine.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"
#include "CommandClass.h"
#include "CommonDirUtils.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "EventData.h"
#include "ExternalCommClientOperation.h"
#include "agentlist/AgentDataModel.h"
#include "common/LangselDllWrapper.h"
#include "common/UpdateDataClass.h"
#include "comsetting/ComSettingListModel.h"
#include "datalog/DataLogModel.h"
#include "datalog/DataLogStatisticsModel.h"
#include "eventaction/EventActionModel.h"
#include "eventaction/EventInfoModel.h"
#include "eventlog/EventLogModel.h"
#include "logchart/LogChartWindows.h"
#include "schedule/ScheduleCalendarDataModel.h"
#include "schedule/ScheduleDataModel.h"
#include "schedule/ScheduleExceptionDataModel.h"
#include "script/ScriptCharCodeModel.h"
#include "script/ScriptCommandTypeModel.h"
#include "script/ScriptFilePathModel.h"
#include "script/ScriptListModel.h"
#include "script/ScriptOSModel.h"
#include "script/ScriptShutdownModel.h"
#include "shutdownparam/ShutdownParamScriptInfoModel.h"
#include "toppage/TopPageInfoUpsListModel.h"
#include "useraccess/UserAccessAuthListModel.h"
#include "useraccess/UserAccessLogModel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QQmlContext>
#include <QSettings>
#include <QUrl>

namespace {

const QLatin1String SCREEN_ID_AGENT_LIST("SCREEN_ID_AGENT_LIST");
const QLatin1String SCREEN_ID_BASIC_SCREEN("SCREEN_ID_BASIC_SCREEN");
const QLatin1String SCREEN_ID_TOP("SCREEN_ID_TOP");

// A screen's reflect: the object that shows it and its functions, in order.
struct ReflectRow
{
    // Any one of these ids selects the row. They are data-class entry ids, which are mostly
    // screens but can also be a data id.
    QStringList entryIds;
    const char *objectName;
    QList<const char *> functions;
};

const QList<ReflectRow> &reflectTable()
{
    // Only the first row that holds an id is used, so an id must not stand in two rows. Functions
    // that must both run for one id go in the same row, as for SCREEN_ID_TOP, where updateEventLog
    // runs before updateUpsList.
    static const QList<ReflectRow> table{
        {{"SCREEN_ID_AGENT_LIST"}, "OBJECT_NAME_AGENT_LIST", {"reflectParameter"}},
        {{"SCREEN_ID_SHUTDOWN_PARAMETER_SETTING", "SCREEN_ID_SHUTDOWN_PARAMETER_SETTING_EASY"},
         "OBJECT_NAME_SHUTDOWN_PARAM",
         {"reflectParameter"}},
        {{"SCREEN_ID_USER_ACCESS_RIGHTS_SETTING"}, "OBJECT_NAME_USER_ACCESS", {"reflectParameter"}},
        {{"SCREEN_ID_TOP"}, "OBJECT_NAME_TOP", {"updateEventLog", "updateUpsList"}},
        {{"SCREEN_ID_UPS_SETTING"}, "OBJECT_NAME_UPS_SETTING", {"updateUpsList"}},
        {{"SCREEN_ID_MANUAL_OPERATE"}, "OBJECT_NAME_MANUAL_OPETATE", {"updateUpsList"}},
        {{"DATA_ID_GET_UPS_SENSITIVITY_LIST"}, "OBJECT_NAME_UPS_SETTING", {"checkSensData"}},
        {{"SCREEN_ID_SCRIPT_SETTING"}, "OBJECT_NAME_SCRIPT_SETTING", {"scriptRefrect"}},
    };
    return table;
}

// The list models of the screens: context property, how to make one, and
// whether the UPS check reloads it.
struct ListModelRow
{
    const char *contextName;
    QObject *(*make)(DataClassController *dataClasses, QObject *parent);
    bool reloadOnUpsCheck;
};

template <typename Model> QObject *makeModel(DataClassController *dataClasses, QObject *parent)
{
    return new Model(dataClasses, parent);
}

// For models whose constructor takes only a parent. The unused first parameter keeps the signature
// the same as makeModel's, so both fit the make pointer of a row.
template <typename Model> QObject *makeCatalogue(DataClassController *, QObject *parent)
{
    return new Model(parent);
}

// The context names are what the QML documents refer to, so a name changed here must change there
// too. The first three rows make separate instances of one model class, one for each name, and
// each is reloaded by the UPS check.
const ListModelRow LIST_MODEL_TABLE[] = {
    {"topPageInfoUpsListModel", makeModel<TopPageInfoUpsListModel>, true},
    {"upsSettingUpsListModel", makeModel<TopPageInfoUpsListModel>, true},
    {"manualOperateUpsListModel", makeModel<TopPageInfoUpsListModel>, true},
    {"shutdownParamScriptInfoModel", makeModel<ShutdownParamScriptInfoModel>, false},
    {"comSettingListModel", makeModel<ComSettingListModel>, false},
    {"scheduleDataModel", makeModel<ScheduleDataModel>, false},
    {"scheduleCalendarDataModel", makeModel<ScheduleCalendarDataModel>, false},
    {"scheduleExceptionDataModel", makeModel<ScheduleExceptionDataModel>, false},
    {"eventActionModel", makeModel<EventActionModel>, false},
    {"eventInfoModel", makeCatalogue<EventInfoModel>, false},
    {"scriptListModel", makeModel<ScriptListModel>, false},
    {"scriptFilePathModel", makeModel<ScriptFilePathModel>, false},
    {"scriptCommandTypeModel", makeModel<ScriptCommandTypeModel>, false},
    {"scriptOsModel", makeModel<ScriptOSModel>, false},
    {"scriptCharCodeModel", makeModel<ScriptCharCodeModel>, false},
    {"scriptShutdownModel", makeModel<ScriptShutdownModel>, false},
    {"eventLogmodel", makeModel<EventLogModel>, false},
    {"dataLogModel", makeModel<DataLogModel>, false},
    {"dataLogStatisticsModel", makeModel<DataLogStatisticsModel>, false},
    {"userAccessAuthListModel", makeModel<UserAccessAuthListModel>, false},
    {"userAccessLogModel", makeModel<UserAccessLogModel>, false},
};

// Finds functions without parameters only: "translate" is looked up as "translate()". A function
// of the same name that takes arguments counts as absent.
bool hasFunction(const QObject *object, const char *function)
{
    const QByteArray signature = QByteArray(function) + "()";
    return object->metaObject()->indexOfMethod(signature.constData()) >= 0;
}

bool isWebAddress(const QString &text)
{
    const QUrl url(text);
    return url.isValid() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

} // namespace

// The base class is built first, so this->name() can already be handed to the transmitter; a plain
// name would mean the parameter. The list models are made here and not in init, so running init
// again exposes the same objects.
MainView::MainView(AgentQmlApplicationEngine *engine, QLatin1String name,
                   InterfaceAppController *controller, DataClassController *dataClasses,
                   QObject *parent)
    : AbstractViewObject(name, controller, parent), m_transmit(this->name(), controller),
      m_engine(engine), m_dataClasses(dataClasses), m_upsSettingVoltageDataModel(dataClasses),
      m_upsSettingSensitivityDataModel(dataClasses)
{
    if (m_engine)
        m_engine->clearComponentCache();
    // Maps a screen to the action that refreshes its data. A screen without an entry here is not
    // refreshed periodically, whatever its data-class entry says.
    m_updateActions.insert(QStringLiteral("SCREEN_ID_AGENT_LIST"),
                           QLatin1String("ACT_AGENTLIST_UPDATE_DSP"));
    m_updateActions.insert(QStringLiteral("SCREEN_ID_TOP"),
                           QLatin1String("ACT_TOPPAGEINFO_UPDATE_DSP"));
    m_updateActions.insert(QStringLiteral("SCREEN_ID_MANUAL_OPERATE"),
                           QLatin1String("ACT_MANUAL_OPERATE_UPDATE_DSP"));
    m_updateActions.insert(QStringLiteral("SCREEN_ID_UPS_SETTING"),
                           QLatin1String("ACT_UPS_SETTING_UPDATE_DSP_ACTION"));
    m_updateActions.insert(QStringLiteral("SCREEN_ID_SCRIPT_SETTING"),
                           QLatin1String("ACT_SCRIPT_SETTING_SIM_RESULT_UPDATE"));
    // The view is passed to each maker as the parent of the model, so Qt deletes the models
    // together with the view.
    for (const ListModelRow &row : LIST_MODEL_TABLE)
        m_listModels.append({row.contextName, row.make(m_dataClasses, this), row.reloadOnUpsCheck});
}

MainView::~MainView()
{
    // The application object may already be gone when the view is deleted, so it is checked before
    // use.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

QString MainView::urlSettingsPath()
{
    CommonDirUtils *dirs = CommonDirUtils::instance();
    return QString::fromStdString(dirs->concatPath(dirs->getIniDir(), "URL.ini"));
}

void MainView::init()
{
    // A filter on the application object sees the events of the objects in its thread, which lets
    // eventFilter notice user activity in any window. Installing it a second time does not make it
    // run twice.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);

    m_refreshTimer.setSingleShot(false);
    m_upsCheckTimer.setSingleShot(false);
    // CMD_ID_INIT can run init again. Without the unique connection, a second run would make each
    // timeout call its slot twice.
    connect(&m_refreshTimer, &QTimer::timeout, this, &MainView::updateTimeout,
            Qt::UniqueConnection);
    connect(&m_upsCheckTimer, SIGNAL(timeout()), this, SLOT(updateUPSCheckTimeout()),
            Qt::UniqueConnection);

    // One set of pages per console language (English, Japanese, Chinese);
    // any other lookup result gives the English set.
    static const char *const pageSets[3][3] = {
        {DEFAULT_PRODUCT_PAGE, DEFAULT_REGISTER_PAGE, DEFAULT_HELP_PAGE},
        {DEFAULT_PRODUCT_PAGE, DEFAULT_REGISTER_PAGE, DEFAULT_HELP_PAGE},
        {DEFAULT_PRODUCT_PAGE, DEFAULT_REGISTER_PAGE, DEFAULT_HELP_PAGE},
    };
    // The order must match the rows of pageSets, because the lookup result is used as the row
    // index: 1 for "ja", 2 for "zh-Hans".
    const char *languages[] = {"en", "ja", "zh-Hans"};
    int language = LangselDllWrapper::instance()->wrap_findCurrentLanguage(languages, 3);
    if (language != 1 && language != 2)
        language = 0;
    const QString defaults[] = {QString::fromLatin1(pageSets[language][0]),
                                QString::fromLatin1(pageSets[language][1]),
                                QString::fromLatin1(pageSets[language][2])};
    const char *keys[] = {"PAGEURL/PRODUCT_PAGE", "PAGEURL/REGISTER_PAGE", "PAGEURL/HELP_PAGE"};
    const char *properties[] = {"URL_PRODUCT_PAGE", "URL_REGISTER_PAGE", "URL_HELP_PAGE"};

    QString pages[3];
    {
        // The block ends the life of the settings object, and its destructor writes the pending
        // values to the file before the rest of init goes on.
        const QString path = urlSettingsPath();
        // Asked before the first setValue, because writing the defaults creates the file. The one
        // answer then holds for the three keys and the version.
        const bool exists = QFileInfo::exists(path);
        QSettings settings(path, QSettings::IniFormat);
        for (int i = 0; i < 3; ++i) {
            if (exists) {
                // A key missing from an existing file falls back to its default for this run, but
                // the file is left as the user has it.
                pages[i] = settings.value(QLatin1String(keys[i]), defaults[i]).toString();
            } else {
                pages[i] = defaults[i];
                settings.setValue(QLatin1String(keys[i]), defaults[i]);
            }
            // The menu opens web addresses only; say why another one does nothing.
            if (!isWebAddress(pages[i]))
                qWarning() << "URL.ini:" << keys[i] << "is not an http or https address";
        }
        if (!exists)
            settings.setValue(QStringLiteral("PAGEURL/VERSION"), QLatin1String(URL_FILE_VERSION));
    }

    if (m_engine) {
        m_engine->dataClassController = m_dataClasses;
        m_engine->init();
    }

    // Made once and kept when init runs again, so the pointers already given to the QML context
    // stay valid.
    if (!m_dataUpdate)
        m_dataUpdate = std::make_unique<UpdateDataClass>(m_dataClasses);
    if (!m_agentModel)
        m_agentModel = std::make_unique<AgentDataModel>(m_dataClasses);
    // Converted to a plain QObject pointer first, since that is the type QML takes from a variant
    // as an object.
    QObject *transmit = &m_transmit;
    setContextValue("qmlTranse", QVariant::fromValue(transmit));
    setContextValue("dataUpdate", QVariant::fromValue<QObject *>(m_dataUpdate.get()));
    setContextValue("adm", QVariant::fromValue<QObject *>(m_agentModel.get()));
    setContextValue("easyMode", true);
    // The screen of the page shown beside the menu, which the menu shows chosen.
    setContextValue("contentsScreenId", QString(SCREEN_ID_TOP));
    setContextValue("contentsAreaPath", QLatin1String(TOP_PAGE_CONTENTS));
    setContextValue("fullDisplayAreaPath", QLatin1String(AGENT_LIST_PAGE));
    for (int i = 0; i < 3; ++i)
        setContextValue(properties[i], pages[i]);
    for (const ListModel &model : qAsConst(m_listModels))
        setContextValue(model.contextName, QVariant::fromValue(model.model));
    setContextValue("isLogin", false);
    QObject *voltages = &m_upsSettingVoltageDataModel;
    QObject *sensitivities = &m_upsSettingSensitivityDataModel;
    setContextValue("upsSettingVoltageDataModel", QVariant::fromValue(voltages));
    setContextValue("upsSettingSensitivityDataModel", QVariant::fromValue(sensitivities));
    // Qt allows widgets only under a QApplication. With another kind of application object no
    // chart windows are made and m_charts stays null, so each use of it is guarded.
    if (!m_charts && qobject_cast<QApplication *>(QCoreApplication::instance()))
        m_charts = std::make_unique<LogChartWindows>(m_dataClasses, &m_transmit);
    if (m_charts) {
        for (const auto &window : m_charts->contextObjects())
            setContextValue(window.first, QVariant::fromValue(window.second));
    }

    // Loaded last, because bindings are evaluated while the document loads and would fail on
    // context names that are not set yet.
    if (m_engine)
        m_engine->load(QUrl(QLatin1String(MAIN_DOCUMENT)));
}

// Ties each command id to the method that handles it. The handlers share one signature, so a new
// command needs a method and a row here.
const QMap<QString, MainView::Command> &MainView::commandTable()
{
    static const QMap<QString, Command> table{
        {"CMD_ID_INIT", &MainView::initCommand},
        {"CMD_ID_CHANGE", &MainView::changeCommand},
        {"CMD_ID_REFLECT", &MainView::reflectCommand},
        {"CMD_ID_ITEM", &MainView::itemCommand},
        {"CMD_ID_LIST_UPDATE", &MainView::listUpdateCommand},
        {"CMD_ID_ERRORPOPUP", &MainView::errorPopupCommand},
        {"CMD_ID_TOAST", &MainView::toastCommand},
        {"CMD_ID_CONFIRM", &MainView::confirmCommand},
        {"CMD_ID_CONFIRM_OK", &MainView::confirmOkCommand},
        {"CMD_ID_UPS_UPDATE", &MainView::upsUpdateCommand},
        {"CMD_ID_SCREEN_TRANSLATE", &MainView::translateCommand},
    };
    return table;
}

// Returns what the handler returns. A null event and an unknown id give false and change nothing,
// and handlers can rely on a non-null event.
bool MainView::execCommandEvent(AbstractAppEvent *event)
{
    if (!event)
        return false;
    const auto found = commandTable().constFind(QString(event->eventId()));
    if (found == commandTable().constEnd())
        return false;
    return (this->*found.value())(event);
}

bool MainView::initCommand(AbstractAppEvent *)
{
    init();
    return true;
}

bool MainView::changeCommand(AbstractAppEvent *event)
{
    // An agent-list refresh still waiting for its reply when a login
    // completed must not take the logged-on console back to the list.
    if (m_loggedIn && event->senderName() == QLatin1String(AGENT_LIST_REFRESH_ACTION))
        return false;
    if (event->appData() && event->appData()->getData().isValid())
        changeScreen(ConvertUtils().convToDataClass(event->appData()->getData()));
    // Also reached after a successful change, so the result does not tell the caller whether the
    // screen changed.
    return false;
}

bool MainView::reflectCommand(AbstractAppEvent *event)
{
    if (!event->appData())
        return true;
    // Only the id of the entry is used. For example, SCREEN_ID_SHUTDOWN_PARAMETER_SETTING_EASY
    // finds the second row and calls reflectParameter on OBJECT_NAME_SHUTDOWN_PARAM. An id without
    // a row calls nothing, and the command still returns true.
    const QString id = ConvertUtils().convToDataClass(event->appData()->getData()).id;
    for (const ReflectRow &row : reflectTable()) {
        if (!row.entryIds.contains(id))
            continue;
        for (const char *function : row.functions)
            invokeOnNamed(row.objectName, function);
        break;
    }
    return true;
}

bool MainView::itemCommand(AbstractAppEvent *)
{
    if (m_engine)
        m_engine->init();
    return false;
}

bool MainView::listUpdateCommand(AbstractAppEvent *)
{
    return false;
}

namespace {
// Reads the message number from the event data. An event without data, or a value that is not a
// number, gives 0.
int messageId(AbstractAppEvent *event)
{
    if (!event->appData())
        return 0;
    return ConvertUtils().convToEventData(event->appData()->getData()).value.toInt();
}
} // namespace

bool MainView::errorPopupCommand(AbstractAppEvent *event)
{
    // The message's arguments, for the texts that take some.
    const QString packed = event->appData()
                               ? ConvertUtils().convToEventData(event->appData()->getData()).target
                               : QString();
    // Splitting an empty string would give a list with one empty argument, so a message without
    // arguments gets an empty list instead.
    const QStringList arguments =
        packed.isEmpty() ? QStringList() : packed.split(AbstractActionObject::kArgumentSeparator);
    QObject *root = rootObject();
    if (!root)
        return true;
    QVariant result;
    // A QML function with untyped parameters takes and returns variants, so the number and the
    // list are both wrapped. The direct connection runs it at once, which a return value needs.
    QMetaObject::invokeMethod(
        root, "showErrorPopup", Qt::DirectConnection, Q_RETURN_ARG(QVariant, result),
        Q_ARG(QVariant, QVariant(messageId(event))), Q_ARG(QVariant, QVariant(arguments)));
    return true;
}

bool MainView::toastCommand(AbstractAppEvent *event)
{
    invokeOnRoot("showToast", messageId(event));
    return true;
}

bool MainView::confirmCommand(AbstractAppEvent *)
{
    invokeOnNamed("OBJECT_NAME_SCHDULE_LIST", "showConfirm");
    return true;
}

bool MainView::confirmOkCommand(AbstractAppEvent *)
{
    invokeOnNamed("OBJECT_NAME_SCHDULE_LIST", "showConfirmOk");
    return true;
}

// Runs the check at once instead of waiting for the timer, and restarts the interval from here.
bool MainView::upsUpdateCommand(AbstractAppEvent *)
{
    return updateUPSCheckTimeout(false);
}

bool MainView::translateCommand(AbstractAppEvent *)
{
    broadcast("translate");
    return true;
}

// Gives null when there is no data-class table or the id is unknown, so callers must test the
// result. The entry is the table's own object, and changes made through the pointer are seen by
// other users of the table.
DataClass *MainView::dictionaryEntry(const QString &id) const
{
    if (!m_dataClasses)
        return nullptr;
    return m_dataClasses->dataClassMap.value(id, nullptr);
}

// Makes the entry the current screen and then shows it in one of three ways: the agent list ends
// the login, the basic screen starts it, and any other screen becomes the contents page beside the
// menu.
void MainView::changeScreen(const DataClass &entry)
{
    // Stopped first, so that a refresh timed for the old screen cannot fire for the new one.
    // startRefreshIfDue starts it again if the new screen wants it.
    m_refreshTimer.stop();
    // Sent while the old screen is still in the tree, since the new page paths are set further
    // down. The first change has no old screen, and a repeat of the same screen sends nothing.
    if (!m_currentScreen.isEmpty() && m_currentScreen != entry.id)
        broadcast("translate");
    if (m_currentScreen != entry.id) {
        // The displayed flag moves from the old entry to the new one, so it has to change together
        // with m_currentScreen.
        if (DataClass *previous = dictionaryEntry(m_currentScreen))
            previous->displayed = false;
        m_currentScreen = entry.id;
        if (DataClass *current = dictionaryEntry(m_currentScreen))
            current->displayed = true;
    }
    // Depends on m_currentScreen, so it must come after the change above.
    startRefreshIfDue();
    if (m_engine)
        m_engine->init();

    if (entry.id == SCREEN_ID_AGENT_LIST) {
        setContextValue("isLogin", false);
        m_loggedIn = false;
        setContextValue("fullDisplayAreaPath", entry.url);
        // Logged out, there is nothing for the UPS check to ask about and no charts to keep open.
        // A later contents screen starts the check again.
        m_upsCheckTimer.stop();
        if (m_charts)
            m_charts->closeAll();
    } else if (entry.id == SCREEN_ID_BASIC_SCREEN) {
        setContextValue("isLogin", true);
        // Set before the request below. If that request fails and leads back to the agent list,
        // the nested change clears the flag; setting it afterwards would undo that.
        m_loggedIn = true;
        sendAction(QLatin1String("ACT_TOPPAGEINFO_DSP"), SCREEN_ID_TOP);
        // A failed top-page request has already gone back to the agent list;
        // the basic screen must not then cover it.
        if (m_loggedIn)
            setContextValue("fullDisplayAreaPath", entry.url);
        m_upsCheckTimer.stop();
    } else {
        // Runs before the page path changes, so the UPS list models are reloaded before the new
        // page is loaded, unless another request is still waiting.
        updateUPSCheckTimeout(false);
        setContextValue("contentsScreenId", entry.id);
        setContextValue("contentsAreaPath", entry.url);
    }
}

// Starts the refresh timer only if the current screen has an update action, its entry asks for
// periodic updates and an interval is known. Otherwise the timer is left as it was, which is why
// callers stop it first.
void MainView::startRefreshIfDue()
{
    if (m_currentScreen.isEmpty() || !m_updateActions.contains(m_currentScreen))
        return;
    const DataClass *current = dictionaryEntry(m_currentScreen);
    if (!current || !current->periodicUpdate)
        return;
    // No interval read yet: a zero timer would request updates without pause.
    const int interval = refreshInterval();
    if (interval <= 0)
        return;
    m_refreshTimer.setInterval(interval);
    m_refreshTimer.start();
}

// The setting is in seconds and the timer wants milliseconds: a value of 30 gives 30000. A missing
// entry, command or item, or a value that is not a number, gives 0, which the caller takes as no
// refresh.
int MainView::refreshInterval() const
{
    const DataClass *info = dictionaryEntry(QStringLiteral("DATA_ID_GET_COM_INFO"));
    if (!info)
        return 0;
    const CommandClass *command = info->commandMap.value(QStringLiteral("GET_UPDATEDATA_INTERVAL"));
    if (!command)
        return 0;
    return command->itemMap.value(QStringLiteral("ITEM_COM_SETTING_DATA_UPDATE_TIME_GET")).toInt() *
           1000;
}

void MainView::updateTimeout()
{
    // The timer repeats by itself, so it is stopped for the length of the update. The next
    // interval then counts from the end of this one, and slow replies do not pile up requests.
    m_refreshTimer.stop();
    // Not inside another request's wait: the agent would refuse the update,
    // and the page's models would be rebuilt from half-done entries.
    if (ExternalCommClientOperation::waiting()) {
        // The skipped update is not lost: it is tried again after a full interval.
        startRefreshIfDue();
        return;
    }
    const auto found = m_updateActions.constFind(m_currentScreen);
    if (found == m_updateActions.constEnd())
        return;
    // A copy, because the action may change m_currentScreen before it returns, and the test below
    // compares the two.
    const QString screen = m_currentScreen;
    sendAction(found.value(), screen);
    // An update refused or failed without a screen change would otherwise
    // leave the screen frozen until the user moves on.
    if (m_currentScreen == screen && !m_refreshTimer.isActive())
        startRefreshIfDue();
}

// With stop set, only ends the periodic check. Otherwise it asks for the UPS list, reloads the
// models that show it, tells the pages if the answer is true, and starts the timer for the next
// round.
bool MainView::updateUPSCheckTimeout(bool stop)
{
    m_upsCheckTimer.stop();
    if (stop)
        return true;
    // While another request waits for its reply, the check is put off by one interval rather than
    // sent into that wait.
    if (ExternalCommClientOperation::waiting()) {
        m_upsCheckTimer.setInterval(UPS_CHECK_INTERVAL);
        m_upsCheckTimer.start();
        return true;
    }
    // The action gets a pointer to this object and can put its answer there. It starts as false,
    // so an action that sets nothing causes no broadcast.
    AbstractAppData answer{QVariant(false)};
    AppEventTransmit::sendEventToController(QLatin1String("ACT_UPS_LIST_GET"),
                                            AppEventNames::EVT_ID_RUN, &answer, name(),
                                            controller());
    // The models are reloaded whatever the answer was, and before the broadcast, so a page that
    // handles upsUpdate reads the new rows.
    for (const ListModel &model : qAsConst(m_listModels)) {
        if (model.reloadOnUpsCheck)
            QMetaObject::invokeMethod(model.model, "updateData", Qt::DirectConnection);
    }
    if (answer.getData().toBool())
        broadcast("upsUpdate");
    m_upsCheckTimer.setInterval(UPS_CHECK_INTERVAL);
    m_upsCheckTimer.start();
    return true;
}

qint64 MainView::monotonicMs() const
{
    // The clock starts at the first call, so the first reading is about 0. Only differences
    // between readings mean anything.
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

// Turns user activity into keep-alives while logged in. It returns false on each path, so no event
// is held back from its receiver.
bool MainView::eventFilter(QObject *watched, QEvent *event)
{
    Q_UNUSED(watched)
    if (!m_loggedIn || !event)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        break;
    default:
        return false;
    }
    // A monotonic clock: a step of the wall clock must neither stop the
    // keep-alives (and so log an active user out) nor send a burst of them.
    const qint64 now = monotonicMs();
    // The flag lets the first activity send at once; the time alone would not, since the clock
    // reads about 0 then. After that, one keep-alive goes out only when more than
    // KEEP_ALIVE_INTERVAL has passed, however many events arrive.
    if (!m_keepAliveSent || now - m_lastKeepAliveMs > KEEP_ALIVE_INTERVAL) {
        // The flag and the time are set before sending, so input that arrives while the request is
        // under way does not send another.
        m_keepAliveSent = true;
        m_lastKeepAliveMs = now;
        AbstractAppData empty(ConvertUtils().convToVariant(EventData()));
        AppEventTransmit::sendEventToController(QLatin1String("ACT_KEEP_ALIVE"),
                                                AppEventNames::EVT_ID_RUN, &empty, name(),
                                                controller());
    }
    return false;
}

// Runs an action with the screen id as the target of its event data. The screen may have changed
// by the time this returns.
void MainView::sendAction(QLatin1String action, const QString &screenId)
{
    EventData request;
    request.target = screenId;
    AbstractAppData payload(ConvertUtils().convToVariant(request));
    AppEventTransmit::sendEventToController(action, AppEventNames::EVT_ID_RUN, &payload, name(),
                                            controller());
}

void MainView::setContextValue(const char *name, const QVariant &value)
{
    if (!m_engine)
        return;
    // The same value again would re-run every binding on it; a screen that
    // asks for its own data while its loader is still loading it would
    // re-enter that loader's binding.
    QQmlContext *context = m_engine->rootContext();
    const QVariant current = context->contextProperty(QLatin1String(name));
    // A name not set before reads as an invalid variant, so its first value is passed on even if
    // that value is empty.
    if (current.isValid() && current == value)
        return;
    context->setContextProperty(QLatin1String(name), value);
}

// Null without an engine, before the document is loaded, or when loading it failed. Callers then
// do nothing.
QObject *MainView::rootObject() const
{
    if (!m_engine)
        return nullptr;
    const QList<QObject *> roots = m_engine->rootObjects();
    return roots.isEmpty() ? nullptr : roots.first();
}

// Calls a function on the first object with this name below the root. A screen that is not loaded
// has no such object, and the call is then dropped silently, as it is when the object lacks the
// function.
void MainView::invokeOnNamed(const char *objectName, const char *function)
{
    QObject *root = rootObject();
    if (!root)
        return;
    QObject *target = root->findChild<QObject *>(QLatin1String(objectName));
    if (target && hasFunction(target, function))
        QMetaObject::invokeMethod(target, function, Qt::DirectConnection);
}

void MainView::broadcast(const char *function)
{
    QObject *root = rootObject();
    if (!root)
        return;
    // A function may change the tree (a Loader swaps its item), so hold
    // guards, not bare pointers.
    QList<QPointer<QObject>> objects;
    // The list is taken once, so objects created by the calls below are not called themselves. The
    // root is not in it, as findChildren returns only descendants.
    for (QObject *object : root->findChildren<QObject *>())
        objects.append(object);
    for (const QPointer<QObject> &object : qAsConst(objects)) {
        // The QML engine puts "_QMLTYPE_" in the class names of types defined in QML documents.
        // The test leaves out built-in items and C++ objects, even those with a method of the same
        // name.
        if (object && QByteArray(object->metaObject()->className()).contains("_QMLTYPE_") &&
            hasFunction(object, function))
            QMetaObject::invokeMethod(object, function, Qt::DirectConnection);
    }
}

// Calls a function of the root that takes exactly one argument, the message number, and drops its
// result. Functions without arguments on other objects go through invokeOnNamed.
void MainView::invokeOnRoot(const char *function, int messageId)
{
    QObject *root = rootObject();
    if (!root)
        return;
    QVariant result;
    QMetaObject::invokeMethod(root, function, Qt::DirectConnection, Q_RETURN_ARG(QVariant, result),
                              Q_ARG(QVariant, QVariant(messageId)));
}
