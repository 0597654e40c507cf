import QtQuick 2.4

QZM_VersionInfoForm {
}
