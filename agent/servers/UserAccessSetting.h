#pragma once

#include "AfterSave.h"
#include "SaveRollback.h"
#include "SettingFileAccess.h"
#include "SettingSections.h"
#include "StoredPassword.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

const std::string USER_ACCESS_SETTING_FILE_NAME = "UserAccessSetting.ini";
const std::string GROUP_USER_ACCESS_PREFIX = "USER_ACCESS_AUTH_";
const std::string GROUP_USER_ACCESS_DEFAULT = "USER_ACCESS_AUTH_0";
const std::string GROUP_USER_ACCESS_INFO = "USER_ACCESS_INFO";

const std::string KEY_VALIDITY = "VALIDITY";
const std::string KEY_LIST_ID = "LIST_ID";
const std::string KEY_MODIFIBLE_DATA = "MODIFIBLE_DATA";
const std::string KEY_USER_ID = "USER_ID";
const std::string KEY_PASSWORD = "PASSWORD";
const std::string KEY_ACCESS_AUTHORITY = "ACCESS_AUTHORITY";
const std::string KEY_CUSTOM_AUTHORITY_LIST = "CUSTOM_AUTHORITY_LIST";
const std::string KEY_ACCOUNT_TYPE = "ACCOUNT_TYPE";
const std::string KEY_USER_ACCESS_INI_VERSION = "VERSION";
const std::string VALUE_USER_ACCESS_INI_VERSION = "1.0.0";

const std::string DEFAULT_ADMIN_VALUE_USER_ID = "Admin";
const std::string DEFAULT_ADMIN_VALUE_CUSTOM_AUTHORITY_LIST = "";
const std::string DEFAULT_VALUE_USER_ID = "";
const std::string DEFAULT_VALUE_PASSWORD = "";
const std::string DEFAULT_VALUE_CUSTOM_AUTHORITY_LIST = "";

// The initial administrator password is a setting of the installation: the
// agent reads it from this file (mode 0600, never written by the agent) when
// it builds the default accounts, and takes the delivered value when the
// file or the key is missing.
const std::string ADMIN_INITIAL_PASSWORD_FILE_NAME = "UserAccessInitial.ini";
const std::string GROUP_ADMIN_INITIAL_PASSWORD = "USER_ACCESS_INITIAL";
const std::string KEY_ADMIN_INITIAL_PASSWORD = "ADMIN_PASSWORD";
const std::string DEFAULT_ADMIN_VALUE_PASSWORD = "admin";

// The right that lets an account manage user accounts.
const std::string USER_RIGHT_USE_ACCOUNTS = "UA_USE_ACC";

// Access levels of ACCESS_AUTHORITY.
constexpr int ACCESS_LEVEL_FULL = 0;
constexpr int ACCESS_LEVEL_READ_ONLY = 1;
constexpr int ACCESS_LEVEL_CUSTOM = 2;

// The store of the ten user account slots in "UserAccessSetting.ini" (mode
// 0600, with its ".back"). Each slot is one group of text keys; the in-memory
// records are a cache that the callers refresh before every command and
// login. A refresh reads the file, all slots at once, only when it changed
// since the last read (its identity, size and times tell) or when this store
// changed the records itself; a file that exists but does not load holds no
// account until it loads again. Passwords are kept as described in
// StoredPassword.h; no operation logs a password or a stored password.
class UserAccessSetting
{
public:
    using Record = std::map<std::string, std::string>;
    static constexpr int SLOT_COUNT = 10;
    // The largest accounts file read. The longest line the store writes is
    // under 512 bytes (a rights list of 21 names of 10 characters, or a
    // stored password with the longest salt read, beside its key); a group
    // holds 8 keys and its name, and the file the slots' groups and the
    // information group. Twice that leaves room for a hand edit's blank
    // lines and comments; anything larger is no set of accounts, and
    // reading it whole would cost the agent its size several times over.
    static constexpr long long MAX_FILE_BYTES = 2LL * (SLOT_COUNT + 1) * (8 + 1) * 512;

    // passwordIterations: the key-derivation rounds of the passwords it
    // stores (tests pass fewer); stored passwords carry their own count.
    explicit UserAccessSetting(int passwordIterations = STORED_PASSWORD_ITERATIONS);

    // Replaces the ten records and the information group with the defaults:
    // slot 0 the built-in administrator with the initial password, the
    // others free. Writes nothing.
    void createDefaultUserAccessSetting();
    bool isUserAccessSettingFileExists();
    // False, with a logged error, when the file exists but cannot be read
    // or parsed: no account can then be trusted, the built-in one least.
    bool isUserAccessSettingFileLoadable();
    // A stored password to check the digest of a user id that has no
    // account against (whatever it matches counts for nothing): the answer
    // takes as long as for one that has, so its time does not tell which
    // ids exist.
    const std::string &standInPassword() const;

    // Refreshes the slot's record from the file: keys the file's group lacks
    // are dropped from the record (and are then not written back). True when
    // the slot holds an account (VALIDITY a non-zero decimal number).
    bool readUserAccessSetting(int slot);
    // Writes the slot's record into its group; false when nothing was saved.
    bool writeUserAccessSetting(int slot);
    bool readUserAccessInfo();
    bool writeUserAccessInfo();

    Record getUserAccessSettingData(int slot) const;
    void setUserAccessSettingData(int slot, const Record &record);

    // Start-up: the defaults, then the file's slots and information group
    // when the file exists, else a new file with the defaults. Warns while
    // the administrator still has the initial password. The defaults are in
    // force from the start whether or not the disk took them; while it has
    // not, a missing file reads as the defaults.
    void initUserAccessSetting();
    // Should the defaults not be on the disk yet (their save refused), tries
    // again once the command being answered is done, so that a logon is
    // never held or refused for it. For each logon; asked while a save is on
    // its way, the try follows that save should the disk refuse it.
    void retryDefaultsSave();

    // Writes all ten records and the information group in one save. On
    // failure the records return to what the file holds and false comes back.
    bool writeAllUserAccessSettings();

    // Whether the MD5 hex digest the console sent is the slot's password.
    // A slot still holding a bare digest gets the salted form stored on the
    // way.
    bool verifyPassword(int slot, const std::string &digest);

    // Whether slot 0 holds an account whose password is still the initial
    // administrator password.
    bool holdsInitialAdminPassword();

    // The slots that hold accounts, ascending, after refreshing them all
    // from the file.
    std::vector<int> readAccountSlots();

    // Adds (position -1) or changes the account at that position of the
    // account list. The password is the plain text the console sent; an
    // empty password on a change keeps the stored one. Refused (-1, nothing
    // written) for a position outside the list or a full store, a level other
    // than 0..2, an empty or already used user id, a change of the built-in
    // administrator's user id or level, a change that leaves no full-access
    // account, and, for a caller without full access, any grant of full
    // access or change of a full-access account. 0 on success; *added tells
    // which of the two happened, *changed whether anything did: a change to
    // the values the account has already writes nothing.
    int setAccount(long long position, const std::string &userId, const std::string &password,
                   long long level, const std::string &rights, int callerLevel, bool *added,
                   bool *changed = nullptr);

    // Deletes the account at that position; the accounts behind it move up.
    // Refused (-1, nothing written) for a position outside the list, the
    // built-in administrator, the last full-access account, or a full-access
    // account when the caller lacks full access. *userId is the deleted
    // account's user id.
    int deleteAccount(long long position, int callerLevel, std::string *userId);

    // The initial administrator password setting (see above); empty, with a
    // logged warning, when the setting file exists but cannot be used.
    static std::string initialAdminPassword();

    // What stat tells of a file; equal stamps: the file did not change.
    struct FileStamp
    {
        bool present = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        struct timespec modified = {};
        struct timespec changed = {};
        bool operator==(const FileStamp &other) const;
    };
    // What one read of the accounts file at path found, with the initial
    // administrator password setting beside it. Safe on any thread: the
    // accounts file watch reads on a thread of its own, and the store takes
    // what it found on the main thread.
    struct FileRead
    {
        int opened = 0; // IniFile's result
        // Refused unread for its size (opened is then an error).
        bool tooLarge = false;
        // Each slot's group with the keys the file holds, and the
        // information group's.
        std::map<std::string, Record> groups;
        FileStamp stamp;
        std::string initialPassword;
    };
    static FileRead readFile(const std::string &path);

private:
    static FileStamp stampOf(const std::string &path);
    // Brings the slots' records up to the file when it changed: from the
    // accounts file watch's last read when one is installed, else by a look
    // at the file here.
    void refreshSlots();
    // Makes what a read found the records (after a failed save the
    // information group's too); a file that does not load leaves no account.
    void takeRead(const FileRead &read);
    // The initial administrator password setting: as the last read found it
    // when the watch has read, else from its file.
    std::string currentInitialAdminPassword() const;
    // The next refresh reads the file whatever its stamp.
    void forgetFileState() { m_slotsLoaded = false; }
    // The ten default records, the administrator's with that initial password.
    void fillDefaultSlots(const std::string &initialPassword);
    // Once a save of the whole file begun at begun has ended: the defaults
    // are on the disk, or the log says they are still not.
    void followDefaultsSave(AfterSave::Mark begun);
    void warnDefaultsUnsaved();

    std::string groupName(int slot) const;
    // Refreshes every slot from the file and sorts the records into
    // accounts and free records, each in slot order.
    void readRecords(std::vector<Record> *accounts, std::vector<Record> *free);
    // Stores the ten records in one save; on failure the in-memory records
    // stay as they were.
    bool writeRecords(const std::vector<Record> &records);
    // The accounts in the first slots, then the free records made free.
    bool writeRecords(const std::vector<Record> &accounts, std::vector<Record> free);
    // Saves the sections into the account file. Should the save fail later
    // on the settings writer's thread, the records are read from the disk
    // again, so that no account or password it refused stays in force.
    bool writeSections(const std::vector<SettingSection> &sections);

    std::map<int, std::string> m_groupMap;
    std::map<std::string, Record> m_records;
    SettingFileAccess m_access;
    SaveRollback m_rollback{"the user accounts"};
    int m_passwordIterations;
    bool m_slotsLoaded = false;
    bool m_fileLoads = false; // whether the last read of the file loaded it
    FileStamp m_loadedStamp;
    // The accounts file watch's read last taken (its count; 0: none).
    std::uint64_t m_takenRead = 0;
    std::string m_readInitialPassword;
    // A save failed: the next read taken brings the information group back
    // too.
    bool m_takeInfo = false;
    FileStamp m_warnedStamp; // the file as it was when it was said to hold no account
    // The default accounts of a start without the file are not on the disk
    // yet; one of their saves is on its way; the last read found no file.
    bool m_defaultsUnsaved = false;
    bool m_defaultsSaving = false;
    bool m_retryAfterSave = false; // a logon's try waits for that save's result
    bool m_fileMissing = false;
    bool m_defaultsRefused = false; // and the log said so
    AfterSave m_defaultsSave;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // The file as it was when logons were said to be refused for it.
    FileStamp m_refusedStamp;
    bool m_refusalSaid = false;
};
