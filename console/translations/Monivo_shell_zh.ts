<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>main</name>
    <message>
        <source>例外日は30件までしか登録できません。</source>
        <translation>最多只能登记30个例外日期。</translation>
    </message>
    <message>
        <source>エージェント画面</source>
        <translation>Steadyline Ruri</translation>
    </message>
    <message>
        <source>VYX</source>
        <translation>VYX</translation>
    </message>
    <message>
        <source>00</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>01</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>02</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>03</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>04</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>05</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>06</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>07</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>08</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>エージェントの証明書は信頼されていません。
SHA-256 フィンガープリント:
%1
このエージェントを信頼するには、フィンガープリントをエージェントのものと照合してから、その証明書を次のフォルダに置いてください:
%2</source>
        <translation>代理的证书不受信任。
SHA-256 指纹：
%1
要信任此代理，请先将指纹与代理记录的指纹核对，然后将其证书放入以下文件夹：
%2</translation>
    </message>
</context>
<context>
    <name>QZM_VersionInfoForm.ui</name>
    <message>
        <source>Steadyline® Ruri for Mac Ver 1.0.0 (Release Date:2017-02-10) 
Part of the VYX UPS power protection suite.</source>
        <translation>Steadyline Ruri for Mac Ver 1.0.4 (Release Date:2017-03-15) 
Part of the VYX UPS power protection suite.</translation>
    </message>
</context>
<context>
    <name>GeneralPurposeDialog</name>
    <message>
        <source>VYX</source>
        <translation>VYX</translation>
    </message>
</context>
</TS>
