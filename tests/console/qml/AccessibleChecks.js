// Checks on what assistive tools read of a window, through
// testContext.accessibleNodes().
.pragma library

// Every object of the window whose accessible name, description, value or
// text holds `secret`, as "role: where" lines.
function leaks(testContext, itemInWindow, secret) {
    var found = []
    var nodes = testContext.accessibleNodes(itemInWindow)
    for (var i = 0; i < nodes.length; ++i) {
        var n = nodes[i]
        var fields = ["name", "description", "value", "text"]
        for (var f = 0; f < fields.length; ++f) {
            var value = n[fields[f]]
            if (value !== undefined && String(value).indexOf(secret) >= 0)
                found.push(n.role + ": " + fields[f] + " of " + n.item)
        }
    }
    return found
}

// The accessible object that stands for `item`: the item itself or, for an
// item left out of the tree, the first accessible object inside it.
function nodeFor(testContext, item) {
    var nodes = testContext.accessibleNodes(item)
    for (var i = 0; i < nodes.length; ++i) {
        for (var o = nodes[i].item; o; o = o.parent) {
            if (o === item)
                return nodes[i]
        }
    }
    return null
}
