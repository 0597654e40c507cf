#pragma once

// Registers EventData, DataClass, CommandClass and ExternalCommunicationDataClass
// (in this order) as meta-types with their stream operators, under their class
// names. Only the first call does anything; safe from any thread.
void registerRecordMetaTypes();
