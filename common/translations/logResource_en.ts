<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>QObject</name>
    <message>
        <source>EVT_MSG_1001</source>
        <translation>Input power supply normal</translation>
    </message>
    <message>
        <source>EVT_MSG_1002</source>
        <translation>Establishment of communication</translation>
    </message>
    <message>
        <source>EVT_MSG_1003</source>
        <translation>Agent Start</translation>
    </message>
    <message>
        <source>EVT_MSG_1004</source>
        <translation>Agent Stop</translation>
    </message>
    <message>
        <source>EVT_MSG_1005</source>
        <translation>Self test: OK</translation>
    </message>
    <message>
        <source>EVT_MSG_1006</source>
        <translation>Battery Auto Test result: OK</translation>
    </message>
    <message>
        <source>EVT_MSG_1007</source>
        <translation>Setting for "Select UPS Outlet" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1008</source>
        <translation>Setting for "Power Failure Delay Time" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1009</source>
        <translation>Setting for "Shutdown Start Delay Time" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1010</source>
        <translation>Setting for "Shutdown Need Time" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1011</source>
        <translation>Setting for "Outlet Output Stop Delay Time" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1012</source>
        <translation>Setting for "Outlet Delay Time of UPS Boot Up" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1013</source>
        <translation>Setting for "Select OS Shutdown Mode" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1014</source>
        <translation>Setting for "UPS Auto Reboot" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1015</source>
        <translation>Setting for "First Warning Message" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1016</source>
        <translation>Setting for "Warning Interval" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1017</source>
        <translation>Setting for "Schedule Action Start Warning" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1018</source>
        <translation>Setting for the "maximum number of event logs to store" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1019</source>
        <translation>Setting for the "maximum number of data logs to store" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1020</source>
        <translation>Setting for "Record Interval Time(On Line)" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1021</source>
        <translation>Setting for "Record Interval Time(On Battery)" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1022</source>
        <translation>Setting for "Communication Port" added</translation>
    </message>
    <message>
        <source>EVT_MSG_1023</source>
        <translation>Setting for "Communication Port" deleted</translation>
    </message>
    <message>
        <source>EVT_MSG_1024</source>
        <translation>Setting related to "Network Setting" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1025</source>
        <translation>Setting for "SMTP Mail" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1026</source>
        <translation>Setting for "Schedule Action (Special Day)" added</translation>
    </message>
    <message>
        <source>EVT_MSG_1027</source>
        <translation>Setting for "Schedule Action (Monthly)" added</translation>
    </message>
    <message>
        <source>EVT_MSG_1028</source>
        <translation>Setting for "Schedule Action (Weekly)" added</translation>
    </message>
    <message>
        <source>EVT_MSG_1029</source>
        <translation>Setting for "Schedule Action (Special Day)" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1030</source>
        <translation>Setting for "Schedule Action (Monthly)" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1031</source>
        <translation>Setting for "Schedule Action (Weekly)" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1032</source>
        <translation>Setting for "Schedule Action (Special Day)" deleted</translation>
    </message>
    <message>
        <source>EVT_MSG_1033</source>
        <translation>Setting for "Schedule Action (Monthly)" deleted</translation>
    </message>
    <message>
        <source>EVT_MSG_1034</source>
        <translation>Setting for "Schedule Action (Weekly)" deleted</translation>
    </message>
    <message>
        <source>EVT_MSG_1035</source>
        <translation>Setting for "Run Script Executed Time" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1036</source>
        <translation>Setting for "Script" added</translation>
    </message>
    <message>
        <source>EVT_MSG_1037</source>
        <translation>Setting for "Script" deleted</translation>
    </message>
    <message>
        <source>EVT_MSG_1038</source>
        <translation>Setting for "Notification To User" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1039</source>
        <translation>Setting for "Battery use date (Battery Changed Date)" updated</translation>
    </message>
    <message>
        <source>EVT_MSG_1040</source>
        <translation>Default value for "Shutdown Parameter" set</translation>
    </message>
    <message>
        <source>EVT_MSG_1041</source>
        <translation>Default value set for "UPS Boot/Reboot"</translation>
    </message>
    <message>
        <source>EVT_MSG_1042</source>
        <translation>Default value set for "Log"</translation>
    </message>
    <message>
        <source>EVT_MSG_1043</source>
        <translation>Default value for "Communication Setting" set</translation>
    </message>
    <message>
        <source>EVT_MSG_1044</source>
        <translation>Setting for "Event Information" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1045</source>
        <translation>Setting for "Notification" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1046</source>
        <translation>"Buzzer Test" executed</translation>
    </message>
    <message>
        <source>EVT_MSG_1047</source>
        <translation>"Self Test" executed</translation>
    </message>
    <message>
        <source>EVT_MSG_1048</source>
        <translation>Setting for "Buzzer" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1049</source>
        <translation>Setting for "Battery Auto Test" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1053</source>
        <translation>Output from "Outlet B" started</translation>
    </message>
    <message>
        <source>EVT_MSG_1054</source>
        <translation>Output from "Outlet B" stopped</translation>
    </message>
    <message>
        <source>EVT_MSG_1055</source>
        <translation>Output from "Outlet C" started</translation>
    </message>
    <message>
        <source>EVT_MSG_1056</source>
        <translation>Output from "Outlet C" stopped</translation>
    </message>
    <message>
        <source>EVT_MSG_1057</source>
        <translation>Setting for "Input/Output Setting" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1058</source>
        <translation>"Battery Unit" added</translation>
    </message>
    <message>
        <source>EVT_MSG_1059</source>
        <translation>Resuming shutdown</translation>
    </message>
    <message>
        <source>EVT_MSG_1060</source>
        <translation>Setting for "UPS Auto Stop" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1061</source>
        <translation>Setting for "Data Update Setting" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1062</source>
        <translation>Setting for "Redundant Power Supply Setting" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1063</source>
        <translation>"Syslog function" enabled</translation>
    </message>
    <message>
        <source>EVT_MSG_1064</source>
        <translation>"Syslog function" disabled</translation>
    </message>
    <message>
        <source>EVT_MSG_1065</source>
        <translation>Setting for "Syslog Setting" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1066</source>
        <translation>Setting for "Priority Setting" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1067</source>
        <translation>Setting for "Syslog Language Setting" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1068</source>
        <translation>Setting for "Setting" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1069</source>
        <translation>Setting for "Transmission Timing" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1070</source>
        <translation>Setting for "Wake On LAN Destination" added</translation>
    </message>
    <message>
        <source>EVT_MSG_1071</source>
        <translation>Setting for "Wake On LAN Destination" modified</translation>
    </message>
    <message>
        <source>EVT_MSG_1072</source>
        <translation>Setting for Wake On LAN Destination deleted</translation>
    </message>
    <message>
        <source>EVT_MSG_1073</source>
        <translation>Stopping output from Outlet A due to non-conformance with ping monitor judgment criteria</translation>
    </message>
    <message>
        <source>EVT_MSG_1074</source>
        <translation>Stopping output from Outlet B due to non-conformance with ping monitor judgment criteria</translation>
    </message>
    <message>
        <source>EVT_MSG_1075</source>
        <translation>Stopping output from Outlet C due to non-conformance with ping monitor judgment criteria</translation>
    </message>
    <message>
        <source>EVT_MSG_1076</source>
        <translation>Stopping/starting output from Outlet A due to non-conformance with ping monitor judgment criteria</translation>
    </message>
    <message>
        <source>EVT_MSG_1077</source>
        <translation>Stopping/starting output from Outlet B due to non-conformance with ping monitor judgment criteria</translation>
    </message>
    <message>
        <source>EVT_MSG_1078</source>
        <translation>Stopping/starting output from Outlet C due to non-conformance with ping monitor judgment criteria</translation>
    </message>
    <message>
        <source>EVT_MSG_1079</source>
        <translation>Restarting the monitoring of output from Outlet A due to conformance with ping monitor judgment criteria</translation>
    </message>
    <message>
        <source>EVT_MSG_1080</source>
        <translation>Restarting the monitoring of output from Outlet B due to conformance with ping monitor judgment criteria</translation>
    </message>
    <message>
        <source>EVT_MSG_1081</source>
        <translation>Restarting the monitoring of output from Outlet C due to conformance with ping monitor judgment criteria</translation>
    </message>
    <message>
        <source>EVT_MSG_1082</source>
        <translation>No response to ping from several devices connected to Outlet A</translation>
    </message>
    <message>
        <source>EVT_MSG_1083</source>
        <translation>No response to ping from several devices connected to Outlet B</translation>
    </message>
    <message>
        <source>EVT_MSG_1084</source>
        <translation>No response to ping from several devices connected to Outlet C</translation>
    </message>
    <message>
        <source>EVT_MSG_1085</source>
        <translation>Stopping the UPS due to non-conformance with ping monitor judgment criteria</translation>
    </message>
    <message>
        <source>EVT_MSG_1086</source>
        <translation>Rebooting the UPS due to non-conformance with ping monitor judgment criteria</translation>
    </message>
    <message>
        <source>EVT_MSG_1087</source>
        <translation>Remote computer executed a Ping Monitor script</translation>
    </message>
    <message>
        <source>EVT_MSG_1088</source>
        <translation>SNMP service started</translation>
    </message>
    <message>
        <source>EVT_MSG_1089</source>
        <translation>SNMP service stopped</translation>
    </message>
    <message>
        <source>EVT_MSG_1090</source>
        <translation>SNMP V1 started</translation>
    </message>
    <message>
        <source>EVT_MSG_1091</source>
        <translation>SNMP V1 stopped</translation>
    </message>
    <message>
        <source>EVT_MSG_1092</source>
        <translation>SNMP V3 started</translation>
    </message>
    <message>
        <source>EVT_MSG_1093</source>
        <translation>SNMP V3 stopped</translation>
    </message>
    <message>
        <source>EVT_MSG_1094</source>
        <translation>SNMP V1 Access Right added</translation>
    </message>
    <message>
        <source>EVT_MSG_1095</source>
        <translation>SNMP V1 Access Right deleted</translation>
    </message>
    <message>
        <source>EVT_MSG_1096</source>
        <translation>SNMP V1 Access Right changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1097</source>
        <translation>SNMP V3 Access Right added</translation>
    </message>
    <message>
        <source>EVT_MSG_1098</source>
        <translation>SNMP V3 Access Right deleted</translation>
    </message>
    <message>
        <source>EVT_MSG_1099</source>
        <translation>SNMP V3 Access Right changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1100</source>
        <translation>SNMP V1 TRAP added</translation>
    </message>
    <message>
        <source>EVT_MSG_1101</source>
        <translation>SNMP V1 TRAP deleted</translation>
    </message>
    <message>
        <source>EVT_MSG_1102</source>
        <translation>SNMP V1 TRAP changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1103</source>
        <translation>SNMP V3 TRAP added</translation>
    </message>
    <message>
        <source>EVT_MSG_1104</source>
        <translation>SNMP V3 TRAP deleted</translation>
    </message>
    <message>
        <source>EVT_MSG_1105</source>
        <translation>SNMP V3 TRAP changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1106</source>
        <translation>Script Shutdown setting added</translation>
    </message>
    <message>
        <source>EVT_MSG_1107</source>
        <translation>Script Shutdown setting deleted</translation>
    </message>
    <message>
        <source>EVT_MSG_1108</source>
        <translation>Script Shutdown setting changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1109</source>
        <translation>Setting for "Logoff Time" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1110</source>
        <translation>Maximum backup time changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1111</source>
        <translation>UPS Start Delay Time setting changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1112</source>
        <translation>USP Cold Start setting changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1113</source>
        <translation>Send Output Delay Command setting changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1114</source>
        <translation>UPS restart condition changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1115</source>
        <translation>Notification Delay Time setting changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1116</source>
        <translation>POP Before SMTP setting changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1117</source>
        <translation>Administrator Information changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1118</source>
        <translation>Script Shutdown started</translation>
    </message>
    <message>
        <source>EVT_MSG_1119</source>
        <translation>Virtual server end processing started</translation>
    </message>
    <message>
        <source>EVT_MSG_1120</source>
        <translation>Broadcast setting changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1121</source>
        <translation>Ping setting changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1122</source>
        <translation>Updated the UPS setting values with the Steadyline setting values.</translation>
    </message>
    <message>
        <source>EVT_MSG_1123</source>
        <translation>Updated the Steadyline setting values with the UPS setting values.</translation>
    </message>
    <message>
        <source>EVT_MSG_1124</source>
        <translation>Setting for "Schedule Action (Daily)" added</translation>
    </message>
    <message>
        <source>EVT_MSG_1125</source>
        <translation>Setting for "Schedule Action (Daily)" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_1126</source>
        <translation>Setting for "Schedule Action (Daily)" deleted</translation>
    </message>
    <message>
        <source>EVT_MSG_1127</source>
        <translation>Recovery from Over Load</translation>
    </message>
    <message>
        <source>EVT_MSG_1128</source>
        <translation>Setting for "Virtual Server Shutdown Mode" changed</translation>
    </message>
    <message>
        <source>EVT_MSG_2001</source>
        <translation>Power Failure</translation>
    </message>
    <message>
        <source>EVT_MSG_2002</source>
        <translation>Schedule Shutdown Warning Start(Special Day)</translation>
    </message>
    <message>
        <source>EVT_MSG_2003</source>
        <translation>Schedule Shutdown Warning Start(Every Month)</translation>
    </message>
    <message>
        <source>EVT_MSG_2004</source>
        <translation>Schedule Shutdown Warning Start(Every Week)</translation>
    </message>
    <message>
        <source>EVT_MSG_2005</source>
        <translation>Shutdown Pause</translation>
    </message>
    <message>
        <source>EVT_MSG_2006</source>
        <translation>Over Load</translation>
    </message>
    <message>
        <source>EVT_MSG_2007</source>
        <translation>Output condition (Boost up / down)</translation>
    </message>
    <message>
        <source>EVT_MSG_2008</source>
        <translation>Battery Disconnect</translation>
    </message>
    <message>
        <source>EVT_MSG_2009</source>
        <translation>Bypass</translation>
    </message>
    <message>
        <source>EVT_MSG_2010</source>
        <translation>Communication error</translation>
    </message>
    <message>
        <source>EVT_MSG_2011</source>
        <translation>Schedule Shutdown Warning Start(Every Day)</translation>
    </message>
    <message>
        <source>EVT_MSG_2012</source>
        <translation>Schedule Shutdown Cancelled</translation>
    </message>
    <message>
        <source>EVT_MSG_3001</source>
        <translation>Battery Low</translation>
    </message>
    <message>
        <source>EVT_MSG_3002</source>
        <translation>Shutdown start by Power Failure</translation>
    </message>
    <message>
        <source>EVT_MSG_3003</source>
        <translation>Shutdown start by Special day schedule action</translation>
    </message>
    <message>
        <source>EVT_MSG_3004</source>
        <translation>Shutdown start by Every month schedule action</translation>
    </message>
    <message>
        <source>EVT_MSG_3005</source>
        <translation>Shutdown start by Every week schedule action</translation>
    </message>
    <message>
        <source>EVT_MSG_3006</source>
        <translation>Shutdown start by Shutdown immediately</translation>
    </message>
    <message>
        <source>EVT_MSG_3007</source>
        <translation>Run Script</translation>
    </message>
    <message>
        <source>EVT_MSG_3009</source>
        <translation>Run OS shutdown</translation>
    </message>
    <message>
        <source>EVT_MSG_3010</source>
        <translation>UPS hardware is abnormal</translation>
    </message>
    <message>
        <source>EVT_MSG_3011</source>
        <translation>Self test(Function Test): NG(UPS hardware abnormal)</translation>
    </message>
    <message>
        <source>EVT_MSG_3012</source>
        <translation>Battery Auto Test: NG(UPS hardware abnormal)</translation>
    </message>
    <message>
        <source>EVT_MSG_3013</source>
        <translation>Output over voltage</translation>
    </message>
    <message>
        <source>EVT_MSG_3014</source>
        <translation>DC Bus Voltage abnormal</translation>
    </message>
    <message>
        <source>EVT_MSG_3015</source>
        <translation>Over Load timeout</translation>
    </message>
    <message>
        <source>EVT_MSG_3016</source>
        <translation>Output short</translation>
    </message>
    <message>
        <source>EVT_MSG_3017</source>
        <translation>Battery over charge</translation>
    </message>
    <message>
        <source>EVT_MSG_3018</source>
        <translation>Battery undercharge</translation>
    </message>
    <message>
        <source>EVT_MSG_3019</source>
        <translation>Over temperature</translation>
    </message>
    <message>
        <source>EVT_MSG_3020</source>
        <translation>FAN Fail</translation>
    </message>
    <message>
        <source>EVT_MSG_3021</source>
        <translation>TX Fail</translation>
    </message>
    <message>
        <source>EVT_MSG_3022</source>
        <translation>Battery Weak</translation>
    </message>
    <message>
        <source>EVT_MSG_3023</source>
        <translation>Self test(Function Test): NG(Battery Weak)</translation>
    </message>
    <message>
        <source>EVT_MSG_3024</source>
        <translation>Battery Auto Test: NG(Battery Weak)</translation>
    </message>
    <message>
        <source>EVT_MSG_3025</source>
        <translation>Shutdown start by Every day schedule action</translation>
    </message>
    <message>
        <source>EVT_MSG_3026</source>
        <translation>Insufficient remaining expected operable time</translation>
    </message>
    <message>
        <source>EVT_MSG_3027</source>
        <translation>Log entries could not be written and were skipped</translation>
    </message>
    <message>
        <source>EVT_MSG_3028</source>
        <translation>OS shutdown failed</translation>
    </message>
    <message>
        <source>EVT_MASTER</source>
        <translation>MASTER</translation>
    </message>
    <message>
        <source>EVT_SLAVE</source>
        <translation>SLAVE</translation>
    </message>
    <message>
        <source>EVT_RESTART</source>
        <translation>RESTART</translation>
    </message>
</context>
</TS>
