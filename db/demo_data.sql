-- KX demo ERP database: company 001, user ZENKA (number 1) with rights, messages, masters and
-- a few documents. T-SQL as the ERP writes it (N'..' literals); dates as 'yyyy-mm-dd hh:mm:ss'.

-- Messages of the coded message dialog
INSERT INTO MSG (NUM_MS, MSG1_MS, MSG2_MS, BTN_MS) VALUES
  (N'E0204', N'您沒有執行此功能的權限', N'請洽系統管理者設定權限', N'001'),
  (N'W9995', N'無法與 WinFax 傳真程式建立連結', N'請先啟動 WinFax 傳真程式後再試一次', N'001'),
  (N'W9996', N'找不到 WinFax 傳真印表機', N'請先安裝 WinFax 傳真程式並設定其印表機', N'001'),
  (N'E0300', N'查無此片語代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0301', N'查無此客戶代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0302', N'查無此廠商代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0303', N'查無此產品編號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0304', N'查無此單位代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0305', N'查無此幣別代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0306', N'查無此倉庫代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0307', N'查無此稅別代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0308', N'查無此營業區別代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0309', N'查無此發票抬頭代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0310', N'查無此貨運公司代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0311', N'查無此產品類別代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0312', N'查無此存放位置代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0313', N'查無此製程名稱代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0314', N'查無此發票聯式代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0315', N'查無此付款條件代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0316', N'查無此訂單單號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0317', N'查無此銷貨單號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0318', N'查無此其它款項代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0319', N'查無此收款類別代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0320', N'查無此部門代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0321', N'查無此通路類別代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0322', N'查無此國別代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0323', N'查無此公司別代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0324', N'查無此職務代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0325', N'查無此區域代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0326', N'查無此銀行代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0327', N'查無此客戶連絡人', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0328', N'查無此送貨地址', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0329', N'查無此專案代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0330', N'查無此機台代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0331', N'查無此模具代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0332', N'查無此檢驗項目代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0333', N'查無此不良原因代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0334', N'查無此費用代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0335', N'查無此運送方式代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0336', N'查無此包裝方式代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0337', N'查無此價格條件代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0338', N'查無此使用者代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0339', N'查無此程式代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0340', N'查無此報表代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0341', N'查無此員工代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0342', N'查無此登入名稱對應的員工', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0343', N'查無此庫存批號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0344', N'查無此儲位代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0345', N'查無此班別代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0346', N'查無此薪資項目代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0347', N'查無此假別代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0348', N'查無此會計期間', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0349', N'查無此成本中心代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0350', N'查無此銷貨備註代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0351', N'查無此進貨備註代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0352', N'查無此訂單備註代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0353', N'查無此報價備註代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0354', N'查無此生產備註代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0355', N'查無此採購備註代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0356', N'查無此加工備註代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0357', N'查無此票據備註代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0358', N'查無此薪資備註代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0359', N'查無此交貨地點代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0360', N'查無此嘜頭代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0361', N'查無此船名代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0362', N'查無此保險條件代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0363', N'查無此港口名稱代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0364', N'查無此付款方式代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0365', N'查無此銀行帳號代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0366', N'查無此交易條件代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0367', N'查無此片語代號（類別 1）', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0368', N'查無此片語代號（類別 2）', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0369', N'查無此櫃型代號', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0370', N'查無此片語代號（類別 4）', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0371', N'查無此片語代號（類別 5）', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0372', N'查無此片語代號（類別 6）', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0373', N'查無此片語代號（類別 p）', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0374', N'查無此片語代號（類別 q）', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E03V1', N'查無此片語代號（類別 V1）', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E03V2', N'查無此片語代號（類別 V2）', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E03V3', N'查無此片語代號（類別 V3）', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E03V4', N'查無此片語代號（類別 V4）', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E03V5', N'查無此片語代號（類別 V5）', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E03K1', N'查無此片語代號（類別 K1）', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E03K2', N'查無此片語代號（類別 K2）', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E03K3', N'查無此片語代號（類別 K3）', N'請按 F1 查詢後重新輸入', N'001'),
  (N'E0A01', N'查無此會計科目代號', N'請按 F1 查詢後重新輸入', N'001');

-- Companies
INSERT INTO PAW0 (COMP_W0, PDG_W0, PD_W0, PD1_W0, AD_W0, AD1_W0, AD2_W0, TEL_W0, MAIL_W0, IDA_W0,
                  FR_W0, FG_W0, PRN_DEF, SIGNPIC_H, SIGNPIC_W) VALUES
  (N'001', N'科沃司', N'科沃司資訊股份有限公司', N'Korvex Information Co., Ltd.',
   N'台北市中山區南京東路二段100號8樓', N'8F., No.100, Sec. 2, Nanjing E. Rd.',
   N'Zhongshan Dist., Taipei City 104, Taiwan', N'(02)2500-1234', N'service@example.com', N'王大明',
   N'T', N'T', N'T', 40, 80),
  (N'002', N'科沃司二廠', N'科沃司資訊股份有限公司桃園廠', N'Korvex Information Co., Ltd. Taoyuan Plant',
   N'桃園市龜山區文化一路50號', N'No.50, Wenhua 1st Rd.', N'Guishan Dist., Taoyuan City 333, Taiwan',
   N'(03)328-5678', N'plant2@example.com', N'王大明', N'T', N'F', N'F', 40, 80);

-- Users and their rights. User 2 may run the order program but not see prices, and the
-- inspection programs are barred for him through their program type K.
INSERT INTO VEW2 (COMP_W2, AUTO_W2, NO_W2, NAM_W2) VALUES
  (N'001', 1, N'ZENKA', N'系統管理者'),
  (N'001', 2, N'AMY', N'陳美玲'),
  (N'002', 1, N'ZENKA', N'系統管理者');

INSERT INTO VEW5 (COMP_W5, USR_W5, PRG_W5, TYPE_W5, RUN_W5, RUN1_W5, RUN2_W5, RUN3_W5, RUN4_W5,
                  RUN5_W5, RUN6_W5, RUN7_W5, RUN8_W5) VALUES
  (N'001', 1, N'A', N'', 1, 1, 1, 1, 1, 1, 1, 1, 1),
  (N'001', 1, N'K', N'', 1, 1, 1, 1, 1, 1, 1, 1, 1),
  (N'001', 1, N'A81', N'A', 1, 1, 1, 1, 1, 1, 1, 1, 1),
  (N'001', 1, N'A11', N'A', 1, 1, 1, 1, 1, 1, 1, 1, 1),
  (N'001', 1, N'A12', N'A', 1, 1, 1, 1, 1, 1, 1, 1, 1),
  (N'001', 1, N'A19', N'A', 1, 1, 1, 1, 1, 1, 1, 1, 1),
  (N'001', 1, N'A39', N'A', 1, 1, 1, 1, 1, 1, 1, 1, 1),
  (N'001', 1, N'A6D', N'A', 1, 1, 1, 1, 1, 1, 1, 1, 1),
  (N'001', 1, N'AG2', N'K', 1, 1, 1, 1, 1, 1, 1, 1, 1),
  (N'001', 1, N'AG4', N'K', 1, 1, 1, 1, 1, 1, 1, 1, 1),
  (N'001', 1, N'AG6', N'K', 1, 1, 1, 1, 1, 1, 1, 1, 1),
  (N'001', 1, N'DEMO', N'', 1, 1, 1, 1, 1, 1, 1, 1, 1),
  (N'001', 2, N'A', N'', 1, 1, 1, 1, 1, 1, 1, 1, 1),
  (N'001', 2, N'K', N'', 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (N'001', 2, N'A81', N'A', 1, 1, 1, 1, 0, 1, 0, 0, 0),
  (N'001', 2, N'AG2', N'K', 1, 1, 1, 1, 1, 1, 1, 1, 1),
  (N'002', 1, N'A81', N'A', 1, 1, 1, 1, 1, 1, 1, 1, 1);

-- Module display names
INSERT INTO APPLIST (FAPFNAME, FSHOWNAME) VALUES
  (N'TA81_f', N'A81.訂單管理'),
  (N'TA11_f', N'A11.銷貨單管理'),
  (N'TA12_f', N'A12.銷退單管理'),
  (N'TA19_f', N'A19.客戶資料維護'),
  (N'TA6D_f', N'A6D.庫存查詢'),
  (N'TAG2_f', N'AG2.採購檢驗作業'),
  (N'TDemoMain_f', N'DEMO.框架示範'),
  -- the demo module's main windows: KXDemo as the order module A81 and the customer module A19
  (N'TSalesOrder_f', N'A81.訂單管理'),
  (N'TCustomer_f', N'A19.客戶資料維護');

-- Employees
INSERT INTO E_PEP1 (COMP_P1, NO_P1, NAM_P1, PSNAM_P1, PICSIN_P1, WNO1_P1, WNO2_P1) VALUES
  (N'001', N'E001', N'王大明', N'ZENKA', N'', N'D01', N'J01'),
  (N'001', N'E002', N'陳美玲', N'AMY', N'', N'D02', N'J02'),
  (N'001', N'E003', N'林志豪', N'', N'', N'D02', N'J03');

-- Masters: shipping methods, currencies, phrases, warehouses, units, tax types, invoice copies
INSERT INTO W5 (COMP_P5, NO_P5, NO_TEXT5) VALUES
  (N'001', N'01', N'自取'), (N'001', N'02', N'貨運'), (N'001', N'03', N'快遞');

INSERT INTO VEW4 (COMP_W4, NO_W4, NAM_W4, RATE_W4) VALUES
  (N'001', N'NTD', N'新台幣', 1), (N'001', N'USD', N'美金', 30.5), (N'001', N'JPY', N'日圓', 0.21);

INSERT INTO VEW6 (COMP_W6, NO1_W6, NO2_W6, NAM_W6) VALUES
  (N'001', N'A', N'N01', N'北區'),
  (N'001', N'A', N'S01', N'南區'),
  (N'001', N'C', N'C01', N'新竹貨運'),
  (N'001', N'C', N'C02', N'黑貓宅急便'),
  (N'001', N'D', N'D01', N'請於交貨前電話聯絡'),
  (N'001', N'N', N'N1', N'經銷商'),
  (N'001', N'N', N'N2', N'直營門市'),
  (N'001', N'P', N'P1', N'電腦周邊'),
  (N'001', N'P', N'P2', N'辦公用品'),
  (N'001', N'V', N'V01', N'貨到請簽收');

INSERT INTO VEW1 (COMP_W1, NO_W1, NAM_W1) VALUES
  (N'001', N'W01', N'成品倉'), (N'001', N'W02', N'原料倉');

INSERT INTO VEW3 (COMP_W3, NO_W3, NAM_W3) VALUES
  (N'001', N'PCS', N'個'), (N'001', N'BOX', N'箱'), (N'001', N'KG', N'公斤');

INSERT INTO W1 (COMP_P1, NO_P1, NO_TEXT2) VALUES
  (N'001', N'1', N'應稅'), (N'001', N'2', N'零稅率'), (N'001', N'3', N'免稅');

INSERT INTO W2 (COMP_P2, NO_P2, NO_TEXT2) VALUES
  (N'001', N'2', N'二聯式'), (N'001', N'3', N'三聯式');

-- Accounting
INSERT INTO A_AC1 (COMP_AC1, NUM_AC1, NAM_AC1) VALUES
  (N'001', N'1101', N'現金'), (N'001', N'1102', N'銀行存款'), (N'001', N'4101', N'銷貨收入');

INSERT INTO A_AT2 (NUM_AT2, NAM_AT2) VALUES
  (N'1', N'資產'), (N'2', N'負債'), (N'4', N'收入');

INSERT INTO AC_PARAM (COMP_AC, SHOW_AC) VALUES (N'001', 1);

-- Products: fx_LookProName gives the name and, on a second line, its specification text (SPEC_P)
INSERT INTO PRO (COMP_P, NUM_P, NAM_P, SPEC_P, UNI_P, UNA_P) VALUES
  (N'001', N'P-1001', N'USB 傳輸線', N'1 公尺 黑色', N'PCS', 120),
  (N'001', N'P-1002', N'無線滑鼠', N'', N'PCS', 450),
  (N'001', N'P-2001', N'27 吋顯示器', N'IPS 2560x1440', N'PCS', 8900),
  (N'001', N'P-3001', N'影印紙', N'A4 80磅 500張/包', N'BOX', 650);

-- Customers with their delivery addresses, banks and contacts
INSERT INTO CUS (COMP, NUM, NAM_4, NAM_1, TEL_C, FAX_C, EMAIL_C, ADDR_C, REM_3A, REM_2B, LOC_CA,
                 REM_9A, INV_C, GO_C) VALUES
  (N'001', N'C001', N'大同電子', N'大同電子股份有限公司', N'(02)2771-0001', N'(02)2771-0002',
   N'purchase@datong.example.com', N'台北市大安區復興南路一段1號', N'NTD', N'1', N'N01', N'N1', N'3', N'1'),
  (N'001', N'C002', N'新光貿易', N'新光貿易有限公司', N'(07)331-2000', N'(07)331-2001',
   N'order@xinguang.example.com', N'高雄市前鎮區中山二路2號', N'USD', N'2', N'S01', N'N1', N'3', N'1'),
  (N'001', N'C003', N'永豐文具', N'永豐文具行', N'(04)2220-3000', N'',
   N'', N'台中市西區民權路3號', N'NTD', N'1', N'S01', N'N2', N'2', N'0');

INSERT INTO CUS_ADDR (COMP_DR, NUM_DR, ID_DR, SEQ_DR, NAM_DR, ADDR_DR, TEL_DR) VALUES
  (N'001', N'C001', 1, 1, N'總公司', N'台北市大安區復興南路一段1號', N'(02)2771-0001'),
  (N'001', N'C001', 2, 2, N'內湖倉庫', N'台北市內湖區瑞光路10號', N'(02)2658-0010');

INSERT INTO CUS_BANK (COMP_BK, NUM_BK, NN_BK, NO_BK, NAM_BK, ACC_BK) VALUES
  (N'001', N'C001', 1, N'004', N'臺灣銀行', N'012-345-678901');

INSERT INTO CUS_MAN (COMP_MN, NUM_MN, NN_MN, SEQ_MN, NAM_MN, OCC_MN, TEL_MN, FAX_MN, EMAIL_MN) VALUES
  (N'001', N'C001', 1, 1, N'張小姐', N'採購', N'(02)2771-0001#21', N'(02)2771-0002', N'chang@datong.example.com'),
  (N'001', N'C001', 2, 2, N'李經理', N'經理', N'(02)2771-0001#10', N'(02)2771-0002', N'lee@datong.example.com'),
  (N'001', N'C002', 1, 1, N'O''Neil', N'Buyer', N'(07)331-2000', N'(07)331-2001', N'oneil@xinguang.example.com');

-- Sales orders
INSERT INTO HVED (COMP_DH, NO_DH, DAT_DH, NUM_DH, SALE_DH, UN3_DH, UN2_DH, AMO_DH, AMO3_DH, REM_DH) VALUES
  (N'001', N'O240301001', '2024-03-01 00:00:00', N'C001', N'E001', N'NTD', N'1', 12300, 615, N'月底前交貨'),
  (N'001', N'O240305001', '2024-03-05 00:00:00', N'C002', N'E002', N'USD', N'2', 17800, 0, NULL);

INSERT INTO VED (COMP_D, NO_D, NN_D, SEQ_D, NUM_D, PRO_D, QUAN_D, QUANX_D, UNI0_D, UNIX_D, UNA_D, AM_D,
                 LOC_D, DAT_D, REM_D) VALUES
  (N'001', N'O240301001', 1, 1, N'P-1001', N'USB 傳輸線', 50, 50, N'PCS', N'PCS', 120, 6000, N'W01',
   '2024-03-20 00:00:00', NULL),
  (N'001', N'O240301001', 2, 2, N'P-1002', N'無線滑鼠', 14, 14, N'PCS', N'PCS', 450, 6300, N'W01',
   '2024-03-20 00:00:00', N'黑色、白色各半'),
  (N'001', N'O240305001', 1, 1, N'P-2001', N'27 吋顯示器', 2, 2, N'PCS', N'PCS', 8900, 17800, N'W01',
   '2024-03-25 00:00:00', NULL);

-- A sale
INSERT INTO HVER (COMP_VH, REM_2_VH, NO_VH, DAT_VH, NUM_VH, VERNO_VH, UN3_VH, UN2_VH, REM8_VH, NA0_VH,
                  REM5_VH, AMO_VH, AMOC_VH, AMO1_VH, AMO2_VH) VALUES
  (N'001', N'11', N'S240310001', '2024-03-10 00:00:00', N'C001', N'AB12345678', N'NTD', N'1', N'02', N'E001',
   N'C01', 6000, 6000, 300, 6300);

INSERT INTO VER (COMP_V, REM_2_V, NO_V, NN_V, SEQ_V, NUM_V, PRO_V, QUAN_V, QUANX_V, UNI0_V, UNIX_V, UNA_V,
                 AMC_V, LOC_V) VALUES
  (N'001', N'11', N'S240310001', 1, 1, N'P-1001', N'USB 傳輸線', 50, 50, N'PCS', N'PCS', 120, 6000, N'W01');

-- An inspection
INSERT INTO K_LISTM (COMP_K, REM_2_K, NO_K, NN_K, DAT_K, NUM_K, REM_K) VALUES
  (N'001', N'G2', N'K240312001', 0, '2024-03-12 00:00:00', N'C002', N'進貨抽驗');

INSERT INTO K_LISTD (COMP_K, REM_2_K, NO_K, NN_K, SEQ_K, NOB_K, INQ_K, LOC_K, LOCX_K) VALUES
  (N'001', N'G2', N'K240312001', 1, 1, N'P-3001', 20, N'W02', N'W01');

INSERT INTO K_LISTF (COMP_K, REM_2_K, NO_K, NN_K, SEQ_K, CKNO_K, NAME_K, STAD_K) VALUES
  (N'001', N'G2', N'K240312001', 1, 1, N'Q01', N'外觀', N'無破損、無受潮'),
  (N'001', N'G2', N'K240312001', 2, 2, N'Q02', N'基重', N'80 g/m2 ± 3');

-- Sign-off records of the first order: two signatures
INSERT INTO XSIGNREC (COMP_X, LIST_X, NO_X, SEQ_X, SIGN1_X, HOUR1_X, BACK_X, HOUR2_X) VALUES
  (N'001', N'A81', N'O240301001', 1, N'AMY', '2024-03-01 10:15:00', NULL, NULL),
  (N'001', N'A81', N'O240301001', 2, N'ZENKA', '2024-03-01 16:40:00', NULL, NULL);

-- Sign-off footers ([# maker, [$ salesperson, [% printer, [& approver)
INSERT INTO DEFSIGN (NO_DS, SIGNIN_DS) VALUES
  (N'STD', N'核准：[&        審核：          製表：[#'),
  (N'SALE', N'業務：[$        製表：[#        列印：[%'),
  (N'SIGNPIC', N'核准：[&P        製表：[#P'),
  (N'ACCT', N'會計主管：        出納：        製表：[#'),
  (N'ADMIN', N'總經理：        管理部：        經辦：'),
  (N'QA', N'QA主管：        檢驗員：        製表：[#'),
  (N'BLANK', NULL),
  (N'EMPTY', N'');

-- Special symbols of the control settings dialog (column, row)
INSERT INTO KXB (COMP_SB, SC_SB, SR_SB, TX_SB) VALUES
  (N'001', 0, 0, N'※'), (N'001', 1, 0, N'○'), (N'001', 2, 0, N'●'), (N'001', 3, 0, N'△'),
  (N'001', 4, 0, N'▲'), (N'001', 5, 0, N'☆'), (N'001', 6, 0, N'★'), (N'001', 7, 0, N'◎'),
  (N'001', 0, 1, N'㎡'), (N'001', 1, 1, N'㎏'), (N'001', 2, 1, N'℃'), (N'001', 3, 1, N'±'),
  (N'001', 4, 1, N'×'), (N'001', 5, 1, N'÷'), (N'001', 6, 1, N'≦'), (N'001', 7, 1, N'≧'),
  (N'001', 8, 1, N'≠'), (N'001', 9, 1, N'∞'), (N'001', 10, 1, N'√'), (N'001', 11, 1, N'％'),
  (N'001', 12, 1, N'‰'), (N'001', 13, 1, N'㎝'), (N'001', 14, 1, N'㎜'), (N'001', 0, 2, N'←'),
  (N'001', 1, 2, N'↑'), (N'001', 2, 2, N'→'), (N'001', 3, 2, N'↓'), (N'001', 4, 2, N'↖'),
  (N'001', 5, 2, N'↗'), (N'001', 6, 2, N'↘'), (N'001', 7, 2, N'↙'), (N'001', 0, 3, N'□'),
  (N'001', 1, 3, N'■'), (N'001', 2, 3, N'◇'), (N'001', 3, 3, N'◆'), (N'001', 4, 3, N'▽'),
  (N'001', 5, 3, N'▼'), (N'001', 6, 3, N'♀'), (N'001', 7, 3, N'♂'), (N'001', 8, 3, N'✓'),
  (N'001', 9, 3, N'✕'), (N'001', 0, 4, N'①'), (N'001', 1, 4, N'②'), (N'001', 2, 4, N'③'),
  (N'001', 3, 4, N'④'), (N'001', 4, 4, N'⑤'), (N'001', 5, 4, N'⑥'), (N'001', 6, 4, N'⑦'),
  (N'001', 7, 4, N'⑧'), (N'001', 8, 4, N'⑨'), (N'001', 9, 4, N'⑩'), (N'001', 0, 5, N'＄'),
  (N'001', 1, 5, N'￥'), (N'001', 2, 5, N'￡'), (N'001', 3, 5, N'€'), (N'001', 4, 5, N'〒'),
  (N'001', 5, 5, N'【'), (N'001', 6, 5, N'】'), (N'001', 7, 5, N'《'), (N'001', 8, 5, N'》'),
  (N'001', 9, 5, N'「'), (N'001', 10, 5, N'」'), (N'001', 14, 19, N'No.1'),
  (N'002', 0, 0, N'◎'), (N'002', 1, 0, N'㊣');

-- Code tables of the change log's lookups
INSERT INTO W3 (COMP_P3, NO_P3, NO_TEXT3) VALUES
  (N'001', N'01', N'電腦周邊'), (N'001', N'02', N'辦公用品');
INSERT INTO W4 (COMP_P4, NO_P4, NO_TEXT4) VALUES
  (N'001', N'1', N'採購'), (N'001', N'2', N'自製'), (N'001', N'3', N'委外加工');
INSERT INTO W7 (COMP_P7, NO_P7, TEXT_P7) VALUES
  (N'001', N'K01', N'外觀檢驗'), (N'001', N'K02', N'尺寸檢驗');
INSERT INTO W8 (COMP_P8, NO_P8, TEXT_P8) VALUES
  (N'001', N'1', N'一般請購'), (N'001', N'2', N'緊急請購');
INSERT INTO SETPARAM1 (COMP_M, PRG_M, NO_M, NAM_M) VALUES
  (N'001', N'C', N'01', N'月結'), (N'001', N'C', N'02', N'現金');
INSERT INTO SETPARAM3 (COMP_M, PRG_M, NUM_M, NAM_M) VALUES
  (N'001', N'C', N'A1', N'一般客戶'), (N'001', N'C', N'A2', N'重要客戶');
INSERT INTO SETPARAMC (COMP_M, NUM_M, NAM_M) VALUES
  (N'001', N'11', N'銷貨單'), (N'001', N'12', N'銷退單');
INSERT INTO P_ADD (COMP_D, NN_D, NAM_D) VALUES
  (N'001', N'01', N'本薪'), (N'001', N'02', N'加班費');
INSERT INTO P_SUB (COMP_B, NN_B, NAM_B) VALUES
  (N'001', N'01', N'勞保費'), (N'001', N'02', N'健保費');
INSERT INTO P_SB (COMP_B, NO_B, NAM_B) VALUES
  (N'001', N'D', N'日班'), (N'001', N'N', N'夜班');
INSERT INTO WP_CHX (COMP_D, NN_D, NAM_D) VALUES
  (N'001', N'01', N'全勤獎金'), (N'001', N'02', N'績效獎金');

-- Employee file: departments and jobs of the phrase table, and the file of E001
INSERT INTO VEW6 (COMP_W6, NO1_W6, NO2_W6, NAM_W6) VALUES
  (N'001', N'G', N'D01', N'業務部'), (N'001', N'G', N'D02', N'採購部'),
  (N'001', N'J', N'J01', N'經理'), (N'001', N'J', N'J02', N'專員'), (N'001', N'J', N'J03', N'助理');
UPDATE E_PEP1 SET SB_P1 = N'D', ST_P1 = N'0', INDAT_P1 = '2015-03-02 00:00:00', SAL_P1 = 42000
  WHERE COMP_P1 = N'001' AND NO_P1 = N'E001';
INSERT INTO E_PEPF (COMP_PF, NO_PF, NN_PF, SEQ_PF, NAM_PF, REL_PF, BDAT_PF, TEL_PF) VALUES
  (N'001', N'E001', 1, 1, N'李淑芬', N'配偶', '1982-11-03 00:00:00', N'0912-345678'),
  (N'001', N'E001', 2, 2, N'王小華', N'子', '2012-05-10 00:00:00', NULL);
INSERT INTO E_PEPA (COMP_PA, NO_PA, NN_PA, ITEM_PA, AMO_PA) VALUES
  (N'001', N'E001', 1, N'01', 42000), (N'001', N'E001', 2, N'02', 3000);
INSERT INTO E_PEPD (COMP_PD, NO_PD, NN_PD, ITEM_PD, AMO_PD) VALUES
  (N'001', N'E001', 1, N'01', 1050), (N'001', N'E001', 2, N'02', 650);
INSERT INTO E_PEPS (COMP_PS, NO_PS, NN_PS, SEQ_PS, DAT_PS, OSAL_PS, NSAL_PS, WHY_PS) VALUES
  (N'001', N'E001', 1, 1, '2024-01-01 00:00:00', 40000, 42000, N'年度調薪');

-- Parameters the quotation and the purchase order look up
INSERT INTO SETPARAM1 (COMP_M, PRG_M, NO_M, NAM_M) VALUES
  (N'001', N'A80', N'01', N'月結30天'), (N'001', N'A80', N'02', N'貨到付款');
INSERT INTO SETPARAM3 (COMP_M, PRG_M, NUM_M, NAM_M) VALUES
  (N'001', N'A32', N'P1', N'預付'), (N'001', N'A32', N'P2', N'月結');

-- A quotation to the first customer
INSERT INTO HVEZ (COMP_ZH, NO_ZH, DAT_ZH, VDAT_ZH, NUM_ZH, SALE_ZH, UN3_ZH, UN2_ZH, TRM_ZH, ST_ZH, AMO_ZH,
                  TAX_ZH, REM_ZH) VALUES
  (N'001', N'Q240220001', '2024-02-20 00:00:00', '2024-03-20 00:00:00', N'C001', N'E001', N'NTD', N'1', N'01',
   N'1', 9600, 480, N'含運費');
INSERT INTO VEZ (COMP_Z, NO_Z, NN_Z, SEQ_Z, NUM_Z, PRO_Z, QUAN_Z, UNI0_Z, UNA_Z, AM_Z) VALUES
  (N'001', N'Q240220001', 1, 1, N'P-1001', N'USB 傳輸線', 30, N'PCS', 110, 3300),
  (N'001', N'Q240220001', 2, 2, N'P-1002', N'無線滑鼠', 14, N'PCS', 450, 6300);
