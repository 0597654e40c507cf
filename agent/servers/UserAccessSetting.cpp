#include "UserAccessSetting.h"

#include "AccountsFileWatch.h"
#include "IniFile.h"
#include "IniFileWriter.h"
#include "PasswordHash.h"
#include "SettingSections.h"
#include "StoredPassword.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace {
constexpr mode_t ACCOUNT_FILE_MODE = 0600;

// A whole decimal integer that fits an int; anything else is no number.
bool readInt(const std::string &text, int *value)
{
    if (text.empty())
        return false;
    const char *begin = text.c_str();
    char *end = nullptr;
    errno = 0;
    const long long number = std::strtoll(begin, &end, 10);
    if (errno != 0 || end == begin || *end != '\0' || number < INT_MIN || number > INT_MAX)
        return false;
    *value = static_cast<int>(number);
    return true;
}

std::string valueOf(const UserAccessSetting::Record &record, const std::string &key)
{
    const auto found = record.find(key);
    return found == record.end() ? std::string() : found->second;
}

bool isValidRecord(const UserAccessSetting::Record &record)
{
    int validity = 0;
    return readInt(valueOf(record, KEY_VALIDITY), &validity) && validity != 0;
}

bool hasFullAccess(const UserAccessSetting::Record &record)
{
    int level = -1;
    return readInt(valueOf(record, KEY_ACCESS_AUTHORITY), &level) && level == ACCESS_LEVEL_FULL;
}

bool isBuiltIn(const UserAccessSetting::Record &record)
{
    return valueOf(record, KEY_MODIFIBLE_DATA) == "1";
}

void makeFree(UserAccessSetting::Record *record)
{
    (*record)[KEY_VALIDITY] = "0";
    (*record)[KEY_USER_ID] = DEFAULT_VALUE_USER_ID;
    (*record)[KEY_PASSWORD] = DEFAULT_VALUE_PASSWORD;
    (*record)[KEY_ACCESS_AUTHORITY] = "0";
    (*record)[KEY_CUSTOM_AUTHORITY_LIST] = DEFAULT_VALUE_CUSTOM_AUTHORITY_LIST;
}

std::string digestOf(const std::string &password)
{
    return PasswordHash(QByteArray::fromStdString(password)).getHexString().toStdString();
}

// The stored form of the initial password for the default records. Defaults
// are rebuilt before every start-up read and for an empty account list; one
// salted hash per initial password keeps that from costing a key derivation
// each time.
std::string defaultAdminPassword(const std::string &initial, int iterations)
{
    static std::string cachedDigest;
    static int cachedIterations = 0;
    static std::string cachedStored;
    const std::string digest = digestOf(initial);
    if (cachedStored.empty() || digest != cachedDigest || iterations != cachedIterations) {
        cachedStored = makeStoredPassword(digest, iterations);
        cachedDigest = digest;
        cachedIterations = iterations;
    }
    return cachedStored;
}

bool anyFullAccess(const std::vector<UserAccessSetting::Record> &accounts)
{
    for (const UserAccessSetting::Record &record : accounts) {
        if (hasFullAccess(record))
            return true;
    }
    return false;
}
} // namespace

UserAccessSetting::UserAccessSetting(int passwordIterations)
    : m_access(ACCOUNT_FILE_MODE), m_passwordIterations(passwordIterations)
{
    for (int slot = 0; slot < SLOT_COUNT; ++slot)
        m_groupMap[slot] = GROUP_USER_ACCESS_PREFIX + std::to_string(slot);
}

std::string UserAccessSetting::groupName(int slot) const
{
    const auto found = m_groupMap.find(slot);
    return found == m_groupMap.end() ? std::string() : found->second;
}

std::string UserAccessSetting::initialAdminPassword()
{
    SettingFileAccess access(ACCOUNT_FILE_MODE);
    if (access.isFileExists(ADMIN_INITIAL_PASSWORD_FILE_NAME) != 0)
        return DEFAULT_ADMIN_VALUE_PASSWORD;
    std::map<std::string, std::string> values{
        {KEY_ADMIN_INITIAL_PASSWORD, DEFAULT_ADMIN_VALUE_PASSWORD}};
    // Falling back to the delivered value would give the administrator a
    // password the installation meant to replace.
    if (!access.readFileDataOrDefault(ADMIN_INITIAL_PASSWORD_FILE_NAME,
                                      GROUP_ADMIN_INITIAL_PASSWORD, &values)) {
        qWarning("UserAccessSetting: %s cannot be read; the administrator account gets no "
                 "password",
                 ADMIN_INITIAL_PASSWORD_FILE_NAME.c_str());
        return std::string();
    }
    const std::string password = values[KEY_ADMIN_INITIAL_PASSWORD];
    bool printable = !password.empty();
    for (const unsigned char c : password)
        printable = printable && c >= 0x20 && c <= 0x7e;
    if (!printable) {
        qWarning("UserAccessSetting: the initial administrator password in %s is empty or not "
                 "printable ASCII; the administrator account gets no password",
                 ADMIN_INITIAL_PASSWORD_FILE_NAME.c_str());
        return std::string();
    }
    return password;
}

void UserAccessSetting::createDefaultUserAccessSetting()
{
    forgetFileState();
    fillDefaultSlots(initialAdminPassword());
    m_records[GROUP_USER_ACCESS_INFO] = {
        {KEY_USER_ACCESS_INI_VERSION, VALUE_USER_ACCESS_INI_VERSION}};
}

void UserAccessSetting::fillDefaultSlots(const std::string &initial)
{
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        const bool admin = slot == 0;
        m_records[groupName(slot)] = {
            {KEY_VALIDITY, admin ? "1" : "0"},
            {KEY_LIST_ID, "0"},
            {KEY_MODIFIBLE_DATA, admin ? "1" : "0"},
            {KEY_USER_ID, admin ? DEFAULT_ADMIN_VALUE_USER_ID : DEFAULT_VALUE_USER_ID},
            {KEY_PASSWORD, admin && !initial.empty()
                               ? defaultAdminPassword(initial, m_passwordIterations)
                               : DEFAULT_VALUE_PASSWORD},
            {KEY_ACCESS_AUTHORITY, "0"},
            {KEY_CUSTOM_AUTHORITY_LIST, admin ? DEFAULT_ADMIN_VALUE_CUSTOM_AUTHORITY_LIST
                                              : DEFAULT_VALUE_CUSTOM_AUTHORITY_LIST},
            {KEY_ACCOUNT_TYPE, admin ? "0" : "1"},
        };
    }
}

bool UserAccessSetting::isUserAccessSettingFileExists()
{
    return m_access.isFileExists(USER_ACCESS_SETTING_FILE_NAME) == 0;
}

bool UserAccessSetting::isUserAccessSettingFileLoadable()
{
    // The accounts in memory follow the file (refreshSlots): it is read again
    // only when it changed, and a file that exists but does not load leaves
    // no account at all.
    refreshSlots();
    if (m_fileLoads) {
        m_refusalSaid = false;
        return true;
    }
    // Once for each state of the file, not at every logon a peer sends.
    if (m_refusalSaid && m_refusedStamp == m_loadedStamp)
        return false;
    m_refusalSaid = true;
    m_refusedStamp = m_loadedStamp;
    qCritical("UserAccessSetting: %s cannot be read or parsed; every logon is refused until it "
              "is mended",
              m_access.getFilePathName(USER_ACCESS_SETTING_FILE_NAME).c_str());
    return false;
}

const std::string &UserAccessSetting::standInPassword() const
{
    static const std::string standIn =
        makeStoredPassword(digestOf(std::string()), m_passwordIterations);
    return standIn;
}

bool UserAccessSetting::FileStamp::operator==(const FileStamp &other) const
{
    const auto same = [](const struct timespec &a, const struct timespec &b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    };
    return present == other.present && device == other.device && inode == other.inode &&
           size == other.size && same(modified, other.modified) && same(changed, other.changed);
}

UserAccessSetting::FileStamp UserAccessSetting::stampOf(const std::string &path)
{
    FileStamp stamp;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return stamp;
    stamp.present = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modified = st.st_mtim;
    stamp.changed = st.st_ctim;
    return stamp;
}

UserAccessSetting::FileRead UserAccessSetting::readFile(const std::string &path)
{
    FileRead read;
    read.stamp = stampOf(path);
    read.initialPassword = initialAdminPassword();
    if (read.stamp.present && read.stamp.size > MAX_FILE_BYTES) {
        read.opened = IniFile::RESULT_ERROR;
        read.tooLarge = true;
        return read;
    }
    // One read of the whole file for all slots. Keys a slot's group lacks
    // are left out of its record; a missing file thus holds no account.
    IniFile::fileinfo info;
    read.opened = IniFile::open(path.c_str(), &info, ACCOUNT_FILE_MODE);
    if (read.opened == IniFile::RESULT_OK) {
        std::vector<char> buffer(65536 + 1);
        const auto readGroup = [&](const std::string &group, const auto &keys) {
            Record &record = read.groups[group];
            for (const std::string &key : keys) {
                int length = int(buffer.size()) - 1;
                if (IniFile::readData(&info, group.c_str(), key.c_str(), buffer.data(), &length) ==
                    IniFile::RESULT_OK)
                    record[key].assign(buffer.data(), size_t(length));
            }
        };
        // Every key of an account, not only those of the last read: a file
        // read while it was cut short must not leave the slots without keys
        // once it is whole again.
        static const std::string accountKeys[] = {
            KEY_VALIDITY, KEY_LIST_ID,          KEY_MODIFIBLE_DATA,        KEY_USER_ID,
            KEY_PASSWORD, KEY_ACCESS_AUTHORITY, KEY_CUSTOM_AUTHORITY_LIST, KEY_ACCOUNT_TYPE};
        for (int slot = 0; slot < SLOT_COUNT; ++slot)
            readGroup(GROUP_USER_ACCESS_PREFIX + std::to_string(slot), accountKeys);
        static const std::string infoKeys[] = {KEY_USER_ACCESS_INI_VERSION};
        readGroup(GROUP_USER_ACCESS_INFO, infoKeys);
    }
    IniFile::close(&info);
    return read;
}

void UserAccessSetting::takeRead(const FileRead &read)
{
    const int opened = read.opened;
    const FileStamp &stamp = read.stamp;
    m_fileLoads = opened == IniFile::RESULT_OK || opened == IniFile::RESULT_NOT_EXIST;
    m_fileMissing = opened == IniFile::RESULT_NOT_EXIST;
    if (m_fileMissing && m_defaultsUnsaved) {
        // The start's defaults, which the disk has not taken yet.
        fillDefaultSlots(read.initialPassword);
        m_takeInfo = false;
        m_warnedStamp = FileStamp();
    } else if (m_fileLoads) {
        const auto groupOf = [&read](const std::string &group) {
            const auto found = read.groups.find(group);
            return found == read.groups.end() ? Record() : found->second;
        };
        bool anyAccount = false;
        for (int slot = 0; slot < SLOT_COUNT; ++slot) {
            const Record &record = m_records[groupName(slot)] = groupOf(groupName(slot));
            anyAccount =
                anyAccount || (isValidRecord(record) && !valueOf(record, KEY_USER_ID).empty() &&
                               !valueOf(record, KEY_PASSWORD).empty());
        }
        if (m_takeInfo) {
            for (const auto &value : groupOf(GROUP_USER_ACCESS_INFO))
                m_records[GROUP_USER_ACCESS_INFO][value.first] = value.second;
            m_takeInfo = false;
        }
        // Said once for each state of the file, not at every logon.
        if (opened == IniFile::RESULT_OK && !anyAccount && !(m_warnedStamp == stamp))
            qWarning("UserAccessSetting: %s holds no valid account (empty, cut short or not a "
                     "settings file); no account can log on until it is repaired",
                     USER_ACCESS_SETTING_FILE_NAME.c_str());
        m_warnedStamp = anyAccount ? FileStamp() : stamp;
    } else {
        if (!(m_warnedStamp == stamp) && read.tooLarge)
            qWarning("UserAccessSetting: %s cannot be read: %lld bytes, larger than any set of "
                     "accounts (at most %lld); no account can log on until it is repaired",
                     USER_ACCESS_SETTING_FILE_NAME.c_str(), static_cast<long long>(stamp.size),
                     MAX_FILE_BYTES);
        else if (!(m_warnedStamp == stamp))
            qWarning("UserAccessSetting: %s cannot be read (%d); no account can log on until it "
                     "can",
                     USER_ACCESS_SETTING_FILE_NAME.c_str(), opened);
        m_warnedStamp = stamp;
    }
    m_loadedStamp = stamp;
    m_readInitialPassword = read.initialPassword;
}

void UserAccessSetting::refreshSlots()
{
    // With the watch, the console server has the file read off this thread
    // before each request that comes after a change; what that read found
    // is taken here, and the records written here since stand until then.
    if (const AccountsFileWatch *watch = AccountsFileWatch::installed();
        watch && watch->readCount() > 0) {
        if (watch->readCount() != m_takenRead) {
            takeRead(watch->lastRead());
            m_takenRead = watch->readCount();
        }
        m_slotsLoaded = true;
        return;
    }
    const std::string path = m_access.getFilePathName(USER_ACCESS_SETTING_FILE_NAME);
    const FileStamp stamp = stampOf(path);
    if (m_slotsLoaded && stamp == m_loadedStamp)
        return;
    // Changed behind the agent's back (or first read): from the disk.
    if (IniFileWriter *writer = IniFileWriter::installed())
        writer->forget(path);
    FileRead read = readFile(path);
    // The stamp the change was seen by; the read's own is no older.
    read.stamp = stamp;
    takeRead(read);
    // File times have the kernel's coarse tick: a change made within the tick
    // of the one just read, leaving the size alike, would show the same stamp.
    // Until the file is a little older, it is read again each time.
    struct timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    m_slotsLoaded = !stamp.present || now.tv_sec - stamp.modified.tv_sec > 2;
}

std::string UserAccessSetting::currentInitialAdminPassword() const
{
    const AccountsFileWatch *watch = AccountsFileWatch::installed();
    return watch && m_takenRead > 0 ? m_readInitialPassword : initialAdminPassword();
}

bool UserAccessSetting::readUserAccessSetting(int slot)
{
    const std::string group = groupName(slot);
    if (group.empty())
        return false;
    refreshSlots();
    // An account file that does not load must not leave the built-in
    // account, or any account of an older read, able to log on.
    return m_fileLoads && isValidRecord(m_records[group]);
}

bool UserAccessSetting::writeUserAccessSetting(int slot)
{
    const std::string group = groupName(slot);
    forgetFileState();
    return !group.empty() && writeSections({{group, m_records[group]}});
}

bool UserAccessSetting::readUserAccessInfo()
{
    Record values = m_records[GROUP_USER_ACCESS_INFO];
    if (stampOf(m_access.getFilePathName(USER_ACCESS_SETTING_FILE_NAME)).size > MAX_FILE_BYTES)
        return false;
    if (!m_access.readFileDataOrDefault(USER_ACCESS_SETTING_FILE_NAME, GROUP_USER_ACCESS_INFO,
                                        &values))
        return false;
    m_records[GROUP_USER_ACCESS_INFO] = values;
    return true;
}

bool UserAccessSetting::writeUserAccessInfo()
{
    return writeSections({{GROUP_USER_ACCESS_INFO, m_records[GROUP_USER_ACCESS_INFO]}});
}

bool UserAccessSetting::writeSections(const std::vector<SettingSection> &sections)
{
    const SaveRollback::Mark begun = m_rollback.begin();
    if (!writeSettingSections(m_access, USER_ACCESS_SETTING_FILE_NAME, sections))
        return false;
    m_rollback.arm(begun,
                   [this] {
                       forgetFileState();
                       // With the watch, the next console request has the
                       // file read first, off this thread.
                       if (AccountsFileWatch *watch = AccountsFileWatch::installed();
                           watch && m_takenRead > 0) {
                           watch->invalidate();
                           m_takeInfo = true;
                       } else if (!m_defaultsUnsaved) {
                           // (A read of a missing file would make one
                           // holding the information group alone.)
                           readUserAccessInfo();
                       }
                       return true;
                   },
                   {});
    return true;
}

UserAccessSetting::Record UserAccessSetting::getUserAccessSettingData(int slot) const
{
    const auto found = m_records.find(groupName(slot));
    return found == m_records.end() ? Record() : found->second;
}

void UserAccessSetting::setUserAccessSettingData(int slot, const Record &record)
{
    forgetFileState();
    const std::string group = groupName(slot);
    if (!group.empty())
        m_records[group] = record;
}

void UserAccessSetting::initUserAccessSetting()
{
    createDefaultUserAccessSetting();
    if (isUserAccessSettingFileExists()) {
        for (int slot = 0; slot < SLOT_COUNT; ++slot)
            readUserAccessSetting(slot);
        readUserAccessInfo();
    } else {
        // A start whose saves the disk refuses must not lock every console
        // out: the defaults stand until their save gets through.
        m_defaultsUnsaved = true;
        writeAllUserAccessSettings();
    }
    if (holdsInitialAdminPassword())
        qWarning("UserAccessSetting: the account %s still has the initial administrator "
                 "password; change it",
                 DEFAULT_ADMIN_VALUE_USER_ID.c_str());
}

bool UserAccessSetting::writeRecords(const std::vector<Record> &records)
{
    std::vector<SettingSection> sections;
    for (int slot = 0; slot < SLOT_COUNT; ++slot)
        sections.emplace_back(groupName(slot), records.at(size_t(slot)));
    sections.emplace_back(GROUP_USER_ACCESS_INFO, m_records[GROUP_USER_ACCESS_INFO]);
    forgetFileState();
    const AfterSave::Mark begun = AfterSave::begin();
    if (!writeSections(sections)) {
        if (m_defaultsUnsaved)
            warnDefaultsUnsaved();
        return false;
    }
    for (int slot = 0; slot < SLOT_COUNT; ++slot)
        m_records[groupName(slot)] = records[size_t(slot)];
    // A whole file on the disk holds the accounts from then on, the
    // defaults or what a change made of them.
    if (m_defaultsUnsaved)
        followDefaultsSave(begun);
    return true;
}

void UserAccessSetting::warnDefaultsUnsaved()
{
    m_defaultsRefused = true;
    qWarning("UserAccessSetting: the default accounts could not be saved in %s; they are in "
             "force, and their save is tried again at the next logon or account change",
             USER_ACCESS_SETTING_FILE_NAME.c_str());
}

void UserAccessSetting::followDefaultsSave(AfterSave::Mark begun)
{
    m_defaultsSaving = true;
    m_defaultsSave.run(
        begun,
        [this](bool) {
            m_defaultsSaving = false;
            m_retryAfterSave = false;
            if (!m_defaultsUnsaved)
                return;
            m_defaultsUnsaved = false;
            if (m_defaultsRefused)
                qWarning("UserAccessSetting: the accounts are saved in %s now",
                         USER_ACCESS_SETTING_FILE_NAME.c_str());
        },
        [this] {
            m_defaultsSaving = false;
            warnDefaultsUnsaved();
            if (std::exchange(m_retryAfterSave, false))
                retryDefaultsSave();
        });
}

void UserAccessSetting::retryDefaultsSave()
{
    if (!m_defaultsUnsaved)
        return;
    if (m_defaultsSaving) {
        // That save began before this logon: should the disk refuse it,
        // the logon's try comes after.
        m_retryAfterSave = true;
        return;
    }
    const std::weak_ptr<bool> alive = m_alive;
    QTimer::singleShot(0, QCoreApplication::instance(), [this, alive] {
        if (alive.expired())
            return;
        // What the disk holds now decides: a file that came meanwhile
        // stays as it is.
        refreshSlots();
        // A save begun since the logon is its try.
        if (m_defaultsUnsaved && !m_defaultsSaving && m_fileMissing)
            writeAllUserAccessSettings();
    });
}

bool UserAccessSetting::writeAllUserAccessSettings()
{
    std::vector<Record> records;
    for (int slot = 0; slot < SLOT_COUNT; ++slot)
        records.push_back(getUserAccessSettingData(slot));
    return writeRecords(records);
}

bool UserAccessSetting::verifyPassword(int slot, const std::string &digest)
{
    const std::string group = groupName(slot);
    if (group.empty())
        return false;
    Record &record = m_records[group];
    const std::string stored = valueOf(record, KEY_PASSWORD);
    if (!storedPasswordMatches(stored, digest))
        return false;

    if (slot == 0) {
        const std::string initial = currentInitialAdminPassword();
        if (!initial.empty() && digest == digestOf(initial))
            qWarning("UserAccessSetting: the account in slot 0 logged on with the initial "
                     "administrator password; change it");
    }
    if (isBareDigest(stored)) {
        const std::string salted = makeStoredPassword(digest, m_passwordIterations);
        if (!salted.empty()) {
            record[KEY_PASSWORD] = salted;
            if (!writeUserAccessSetting(slot)) {
                // Keep what the file holds; the next login tries again.
                record[KEY_PASSWORD] = stored;
                qWarning("UserAccessSetting: the password of slot %d could not be stored in "
                         "its salted form",
                         slot);
            }
        }
    }
    return true;
}

bool UserAccessSetting::holdsInitialAdminPassword()
{
    const Record admin = getUserAccessSettingData(0);
    const std::string initial = initialAdminPassword();
    return isValidRecord(admin) && !initial.empty() &&
           storedPasswordMatches(valueOf(admin, KEY_PASSWORD), digestOf(initial));
}

void UserAccessSetting::readRecords(std::vector<Record> *accounts, std::vector<Record> *free)
{
    // The accounts first, in slot order, then the free records: writing
    // them back in that order also closes any gap a hand-edited file left
    // between accounts.
    refreshSlots(); // one look at the file for all slots
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        const Record &record = m_records[groupName(slot)];
        (m_fileLoads && isValidRecord(record) ? accounts : free)->push_back(record);
    }
}

bool UserAccessSetting::writeRecords(const std::vector<Record> &accounts, std::vector<Record> free)
{
    std::vector<Record> records = accounts;
    for (Record &rest : free) {
        makeFree(&rest);
        records.push_back(rest);
    }
    return writeRecords(records);
}

std::vector<int> UserAccessSetting::readAccountSlots()
{
    // One look at the file for all slots.
    refreshSlots();
    std::vector<int> accountSlots;
    for (int slot = 0; slot < SLOT_COUNT && m_fileLoads; ++slot) {
        if (isValidRecord(m_records[groupName(slot)]))
            accountSlots.push_back(slot);
    }
    return accountSlots;
}

int UserAccessSetting::setAccount(long long position, const std::string &userId,
                                  const std::string &password, long long level,
                                  const std::string &rights, int callerLevel, bool *added,
                                  bool *changed)
{
    std::vector<Record> accounts;
    std::vector<Record> free;
    readRecords(&accounts, &free);
    const bool adding = position == -1;
    if (adding ? free.empty() : position < 0 || position >= static_cast<long long>(accounts.size()))
        return -1;
    if (level < ACCESS_LEVEL_FULL || level > ACCESS_LEVEL_CUSTOM || userId.empty())
        return -1;

    const size_t target = adding ? accounts.size() : size_t(position);
    for (size_t i = 0; i < accounts.size(); ++i) {
        if (i != target && valueOf(accounts[i], KEY_USER_ID) == userId)
            return -1;
    }
    if (adding) {
        accounts.push_back(free.front());
        free.erase(free.begin());
    }
    Record &record = accounts[target];
    if (!adding && isBuiltIn(record) &&
        (valueOf(record, KEY_USER_ID) != userId ||
         valueOf(record, KEY_ACCESS_AUTHORITY) != std::to_string(level)))
        return -1;
    if (callerLevel != ACCESS_LEVEL_FULL &&
        (level == ACCESS_LEVEL_FULL || (!adding && hasFullAccess(record))))
        return -1;

    const Record before = record;
    record[KEY_VALIDITY] = "1";
    record[KEY_USER_ID] = userId;
    if (adding || !password.empty()) {
        const std::string salted = makeStoredPassword(digestOf(password), m_passwordIterations);
        if (salted.empty())
            return -1;
        record[KEY_PASSWORD] = salted;
    }
    record[KEY_ACCESS_AUTHORITY] = std::to_string(level);
    record[KEY_CUSTOM_AUTHORITY_LIST] = rights;
    if (!anyFullAccess(accounts))
        return -1;

    const bool differs = adding || record != before;
    if (differs && !writeRecords(accounts, free))
        return -1;
    if (added)
        *added = adding;
    if (changed)
        *changed = differs;
    return 0;
}

int UserAccessSetting::deleteAccount(long long position, int callerLevel, std::string *userId)
{
    std::vector<Record> accounts;
    std::vector<Record> free;
    readRecords(&accounts, &free);
    if (position < 0 || position >= static_cast<long long>(accounts.size()))
        return -1;

    Record removed = accounts[size_t(position)];
    if (isBuiltIn(removed) || (callerLevel != ACCESS_LEVEL_FULL && hasFullAccess(removed)))
        return -1;
    accounts.erase(accounts.begin() + position);
    // Deleting the last full-access account would leave nobody who can
    // manage the accounts again.
    if (!anyFullAccess(accounts))
        return -1;

    const std::string deletedId = valueOf(removed, KEY_USER_ID);
    free.push_back(removed);
    if (!writeRecords(accounts, free))
        return -1;
    if (userId)
        *userId = deletedId;
    return 0;
}
