#pragma once

class AbstractActionObject;
class AbstractAppEvent;

// Shows the screen whose data-class id an event's EventData names: the
// entry's copy goes to the main view with "CMD_ID_CHANGE". False when the
// event carries no payload or names no entry of the table.
bool requestScreenChange(AbstractActionObject *action, AbstractAppEvent *event);
