import QtQuick 2.4
import QtTest 1.1

// Every OK/Cancel question declared in the console's documents, found by
// reading them: one OK is one accepted answer and one Cancel one rejected
// answer, through the message box a user clicks.
Item {
    id: page
    width: 800
    height: 600

    TestCase {
        name: "Questions"
        when: windowShown

        // "qrc:/qml/A/../B/C.qml" -> "qrc:/qml/B/C.qml"
        // Clicks OK or Cancel of the question once it is shown.
        function answer(ok) {
            var done = false
            tryVerify(function () {
                if (!done)
                    done = testContext.answerQuestion(ok) !== ""
                return done
            }, 5000, "the question is shown")
        }

        function normalised(url) {
            var scheme = url.substring(0, url.indexOf(":") + 1)
            var parts = url.substring(scheme.length).split("/")
            var out = []
            for (var i = 0; i < parts.length; ++i) {
                if (parts[i] === "..")
                    out.pop()
                else if (parts[i] !== ".")
                    out.push(parts[i])
            }
            return scheme + out.join("/")
        }

        function bodyAt(text, open) {
            var depth = 0
            for (var i = open; i < text.length; ++i) {
                if (text[i] === "{")
                    ++depth
                else if (text[i] === "}" && --depth === 0)
                    return text.substring(open + 1, i)
            }
            return ""
        }

        // The imports of a document, its relative folders made absolute.
        function importsOf(url, text) {
            var base = url.substring(0, url.lastIndexOf("/") + 1)
            var lines = text.split("\n").filter(function (l) { return /^\s*import\s/.test(l) })
            return lines.map(function (l) {
                return l.replace(/"([^":]+)"/, function (m, dir) {
                    return "\"" + normalised(base + dir) + "\""
                })
            }).join("\n")
        }

        // The questions: dialogs offering Cancel, by declaration or by a
        // later assignment to their id. The shared message box's own inner
        // dialog is reached through its users.
        function questions() {
            var sources = testContext.qmlSources()
            var found = []
            for (var url in sources) {
                if (/\/GeneralPurposeDialog\.qml$/.test(url))
                    continue
                var text = sources[url]
                var decl = /\b([A-Z]\w*Dialog)\s*\{/g
                var m
                while ((m = decl.exec(text)) !== null) {
                    var body = bodyAt(text, decl.lastIndex - 1)
                    var id = (/\bid:\s*(\w+)/.exec(body) || [])[1]
                    var assigned = id !== undefined
                            && new RegExp("\\b" + id + "\\.isCancel\\s*=\\s*true").test(text)
                    if (!/isCancel:\s*true/.test(body) && !/StandardButton\.Cancel/.test(body)
                            && !assigned)
                        continue
                    var before = text.substring(0, m.index).replace(/\/\/.*|^\s*import\s.*$/gm, "")
                    var props = body.split("\n").filter(function (l) {
                        return /^\s*(title|dialogText|text|isCancel|standardButtons)\s*:[^{]*$/.test(l)
                    })
                    if (assigned)
                        props.push("isCancel: true")
                    found.push({ url: url, type: m[1], id: id, root: before.trim() === "",
                                 source: importsOf(url, text) + "\n" + m[1] + " {\n"
                                         + props.join("\n") + "\n}" })
                }
            }
            return found
        }

        function create(question) {
            if (question.root) {
                var component = Qt.createComponent(question.url)
                compare(component.status, Component.Ready, component.errorString())
                return component.createObject(page)
            }
            return Qt.createQmlObject(question.source, page, question.url)
        }

        function test_questionsAreFound() {
            var found = questions().map(function (q) { return q.url + "#" + q.id })
            verify(found.some(function (q) { return /Schedule\//.test(q) }), found.join(" "))
            verify(found.some(function (q) { return /UserAccessRightsSettings\//.test(q) }),
                   found.join(" "))
        }

        function test_oneAnswerPerClick_data() {
            var rows = []
            var found = questions()
            for (var i = 0; i < found.length; ++i) {
                var name = found[i].url.replace("qrc:/qml/", "") + "#" + found[i].id
                rows.push({ tag: name + " OK", question: found[i], ok: true })
                rows.push({ tag: name + " Cancel", question: found[i], ok: false })
            }
            return rows
        }

        function test_oneAnswerPerClick(data) {
            var dialog = create(data.question)
            verify(dialog, data.question.source)
            var accepted = 0
            var rejected = 0
            dialog.accepted.connect(function () { ++accepted })
            dialog.rejected.connect(function () { ++rejected })
            dialog.open()
            answer(data.ok)
            tryVerify(function () { return accepted + rejected > 0 }, 5000)
            // The same question again, answered the other way: by its answer
            // anything more from the first click has come.
            dialog.open()
            answer(!data.ok)
            tryVerify(function () { return accepted + rejected > 1 }, 5000)
            compare(accepted, 1)
            compare(rejected, 1)
            dialog.destroy()
        }
    }
}
