.pragma library

// The first number field shown under item that holds a typed number it
// cannot take (a CustomSpinBox whose outOfRange is true), or null.
function firstOutOfRange(item) {
    if (!item || item.visible === false)
        return null
    if (item.outOfRange === true && typeof item.rangeText === "function")
        return item
    var children = item.children
    for (var i = 0; children && i < children.length; ++i) {
        var found = firstOutOfRange(children[i])
        if (found)
            return found
    }
    return null
}
