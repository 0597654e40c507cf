import QtQuick 2.4

// Publishes the stand-ins of the native side as the context properties that
// the shell documents read.
QtObject {
    property Recorder recorder: Recorder { id: calls }
    property FakeTranse transe: FakeTranse { recorder: calls }
    property FakeDataUpdate dataUpdate: FakeDataUpdate { recorder: calls }
    property FakeAgentModel adm: FakeAgentModel {}

    function publish(properties) {
        recorder.clear()
        testContext.setContextProperty("qmlTranse", transe)
        testContext.setContextProperty("dataUpdate", dataUpdate)
        testContext.setContextProperty("adm", adm)
        var defaults = {
            "ITEM_LOGIN_SCREEN_VISIBLE": false,
            "ITEM_LOGIN_SEARCH_AGENT_RSLT_NAME": "",
            "ITEM_LOGIN_SEARCH_AGENT_RSLT_TYPE": 0,
            "ITEM_LOGIN_SEARCH_AGENT_RSLT_IP_ADDRESS": "",
            "ITEM_LOGIN_SEARCH_AGENT_RSLT_PORT_NO": 0,
            "ITEM_USER_ACCESS_AUTH": 0,
            "ITEM_USER_ACCESS_SCREEN": [],
            "ITEM_USER_ACCESS_ACCOUNT_TYPE": 0,
            "URL_PRODUCT_PAGE": "https://example.com/product",
            "URL_REGISTER_PAGE": "https://example.com/register",
            "URL_HELP_PAGE": "https://example.com/help",
            "fullDisplayAreaPath": "",
            "contentsAreaPath": ""
        }
        for (var name in defaults)
            testContext.setContextProperty(name, properties && properties[name] !== undefined
                                                 ? properties[name] : defaults[name])
        if (properties) {
            for (var extra in properties) {
                if (defaults[extra] === undefined)
                    testContext.setContextProperty(extra, properties[extra])
            }
        }
    }
}
