/* Tillora database. Loaded statement by statement by the database-creation
   runner: lines are joined with nothing between them, so every continuation
   line starts with a blank, and a statement ends at the line holding its semicolon.
   Only block comments are used, since a line comment would swallow the
   statement it is joined to. */
DROP DATABASE IF EXISTS retaildb;
CREATE DATABASE retaildb CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
USE retaildb;
CREATE TABLE schemaversion (
 version INT NOT NULL PRIMARY KEY,
 applied DATETIME NOT NULL
) ENGINE=InnoDB;
INSERT INTO schemaversion VALUES (7, NOW());
CREATE TABLE category (
 categoryid INT NOT NULL PRIMARY KEY,
 name VARCHAR(100) NOT NULL DEFAULT ''
) ENGINE=InnoDB;
CREATE TABLE note (
 noteid INT NOT NULL PRIMARY KEY,
 notevalue INT NOT NULL DEFAULT 0,
 description VARCHAR(100) NOT NULL DEFAULT ''
) ENGINE=InnoDB;
CREATE TABLE sysdatatext (
 property VARCHAR(100) NOT NULL PRIMARY KEY,
 value TEXT
) ENGINE=InnoDB;
CREATE TABLE staff (
 staffid INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
 firstname VARCHAR(100) NOT NULL DEFAULT '',
 surname VARCHAR(100) NOT NULL DEFAULT '',
 displayname VARCHAR(100) NULL,
 address VARCHAR(255) NOT NULL DEFAULT '',
 telephone VARCHAR(50) NOT NULL DEFAULT '',
 email VARCHAR(150) NOT NULL DEFAULT '',
 username VARCHAR(100) NULL,
 password VARCHAR(255) NOT NULL DEFAULT '',
 salary DOUBLE NOT NULL DEFAULT 0,
 createdby VARCHAR(100) NOT NULL DEFAULT '',
 UNIQUE KEY ux_staff_displayname (displayname),
 UNIQUE KEY ux_staff_username (username)
) ENGINE=InnoDB;
CREATE TABLE staffpermission (
 staff VARCHAR(100) NOT NULL,
 permission VARCHAR(100) NOT NULL,
 KEY ix_staffpermission_staff (staff)
) ENGINE=InnoDB;
CREATE TABLE loginhistory (
 id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
 staff VARCHAR(100) NOT NULL DEFAULT '',
 startdate DATE NULL,
 starttime TIME NULL,
 enddate DATE NULL,
 endtime TIME NULL,
 loginstatus INT NOT NULL DEFAULT 0,
 KEY ix_loginhistory_staff (staff, id),
 KEY ix_loginhistory_startdate (startdate)
) ENGINE=InnoDB;
CREATE TABLE customer (
 customerid INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
 firstname VARCHAR(100) NOT NULL DEFAULT '',
 surname VARCHAR(100) NOT NULL DEFAULT '',
 address VARCHAR(255) NOT NULL DEFAULT '',
 telephone VARCHAR(50) NOT NULL DEFAULT '',
 email VARCHAR(150) NOT NULL DEFAULT '',
 creditlimit DOUBLE NOT NULL DEFAULT 0,
 credit DOUBLE NOT NULL DEFAULT 0,
 barcode VARCHAR(100) NULL,
 staff VARCHAR(100) NOT NULL DEFAULT '',
 KEY ix_customer_barcode (barcode)
) ENGINE=InnoDB;
CREATE TABLE customerpayment (
 id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
 date DATE NULL,
 customerid INT NOT NULL DEFAULT 0,
 amount DOUBLE NOT NULL DEFAULT 0,
 due DOUBLE NOT NULL DEFAULT 0,
 KEY ix_customerpayment_customer (customerid, date)
) ENGINE=InnoDB;
CREATE TABLE supplier (
 supplierid INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
 name VARCHAR(150) NULL,
 email VARCHAR(150) NOT NULL DEFAULT '',
 url VARCHAR(255) NOT NULL DEFAULT '',
 fax VARCHAR(50) NOT NULL DEFAULT '',
 telephone VARCHAR(50) NOT NULL DEFAULT '',
 address VARCHAR(255) NOT NULL DEFAULT '',
 postcode VARCHAR(30) NOT NULL DEFAULT '',
 country VARCHAR(100) NOT NULL DEFAULT '',
 customerid VARCHAR(100) NOT NULL DEFAULT '',
 staff VARCHAR(100) NOT NULL DEFAULT '',
 realname VARCHAR(150) AS (IF(name = 'temp', NULL, name)) STORED,
 UNIQUE KEY ux_supplier_realname (realname)
) ENGINE=InnoDB;
CREATE TABLE item (
 itemcode INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
 description VARCHAR(255) NOT NULL DEFAULT '',
 category VARCHAR(100) NOT NULL DEFAULT '',
 plucode VARCHAR(50) NOT NULL DEFAULT '',
 barcode VARCHAR(15) NULL,
 unitprice DOUBLE NOT NULL DEFAULT 0,
 costprice DOUBLE NOT NULL DEFAULT 0,
 packunits INT NOT NULL DEFAULT 1,
 profitmargin DOUBLE NOT NULL DEFAULT 0,
 stock INT NOT NULL DEFAULT 0,
 leaststock DOUBLE NOT NULL DEFAULT 0,
 orderamount DOUBLE NOT NULL DEFAULT 0,
 supplier INT NOT NULL DEFAULT 0,
 location VARCHAR(100) NOT NULL DEFAULT '',
 expireable VARCHAR(3) NOT NULL DEFAULT 'No',
 expirealert INT NOT NULL DEFAULT 0,
 addtopos INT NOT NULL DEFAULT 0,
 staff VARCHAR(100) NOT NULL DEFAULT '',
 UNIQUE KEY ux_item_barcode (barcode),
 KEY ix_item_category (category),
 KEY ix_item_description (description)
) ENGINE=InnoDB;
CREATE TABLE tax (
 taxid INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
 description VARCHAR(150) NULL,
 value DOUBLE NOT NULL DEFAULT 0,
 staff VARCHAR(100) NOT NULL DEFAULT '',
 realdescription VARCHAR(150) AS (IF(description = 'temp', NULL, description)) STORED,
 UNIQUE KEY ux_tax_realdescription (realdescription)
) ENGINE=InnoDB;
CREATE TABLE itemtax (
 itemid INT NOT NULL,
 taxid INT NOT NULL,
 barcode VARCHAR(15) NOT NULL DEFAULT '',
 description VARCHAR(150) NOT NULL DEFAULT '',
 value DOUBLE NOT NULL DEFAULT 0,
 KEY ix_itemtax_barcode (barcode, taxid),
 KEY ix_itemtax_item (itemid),
 KEY ix_itemtax_tax (taxid)
) ENGINE=InnoDB;
CREATE TABLE offer (
 offerid INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
 name VARCHAR(150) NOT NULL DEFAULT '',
 activate VARCHAR(3) NOT NULL DEFAULT 'No',
 groups INT NOT NULL DEFAULT 0,
 staff VARCHAR(100) NOT NULL DEFAULT ''
) ENGINE=InnoDB;
CREATE TABLE offergroup (
 offerid INT NOT NULL,
 groupno INT NOT NULL,
 units INT NOT NULL DEFAULT 0,
 amount DOUBLE NOT NULL DEFAULT 0,
 type INT NOT NULL DEFAULT 0,
 KEY ix_offergroup_offer (offerid, groupno)
) ENGINE=InnoDB;
CREATE TABLE offeritem (
 offerid INT NOT NULL,
 barcode VARCHAR(15) NOT NULL,
 activate VARCHAR(3) NOT NULL DEFAULT 'No',
 groupno INT NOT NULL DEFAULT 0,
 KEY ix_offeritem_barcode (barcode, offerid),
 KEY ix_offeritem_offer (offerid, groupno)
) ENGINE=InnoDB;
CREATE TABLE invoice (
 invoiceid INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
 date DATE NULL,
 starttime TIME NULL,
 endtime TIME NULL,
 staff VARCHAR(100) NOT NULL DEFAULT '',
 customerid INT NOT NULL DEFAULT 0,
 total DOUBLE NOT NULL DEFAULT 0,
 discount DOUBLE NOT NULL DEFAULT 0,
 cardcharge DOUBLE NOT NULL DEFAULT 0,
 nettotal DOUBLE NOT NULL DEFAULT 0,
 cash DOUBLE NOT NULL DEFAULT 0,
 card DOUBLE NOT NULL DEFAULT 0,
 coupon DOUBLE NOT NULL DEFAULT 0,
 layaway DOUBLE NOT NULL DEFAULT 0,
 cashback DOUBLE NOT NULL DEFAULT 0,
 changedue DOUBLE NOT NULL DEFAULT 0,
 cancel INT NOT NULL DEFAULT 0,
 refund DOUBLE NOT NULL DEFAULT 0,
 KEY ix_invoice_date (date, starttime),
 KEY ix_invoice_staff (staff, invoiceid),
 KEY ix_invoice_customer (customerid)
) ENGINE=InnoDB;
CREATE TABLE sale (
 saleid INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
 invoiceid INT NOT NULL DEFAULT 0,
 barcode VARCHAR(15) NOT NULL DEFAULT '',
 category VARCHAR(100) NOT NULL DEFAULT '',
 description VARCHAR(255) NOT NULL DEFAULT '',
 unitprice DOUBLE NOT NULL DEFAULT 0,
 units INT NOT NULL DEFAULT 0,
 totalamount DOUBLE NOT NULL DEFAULT 0,
 date DATE NULL,
 voidcancel INT NOT NULL DEFAULT 0,
 costprice DOUBLE NOT NULL DEFAULT 0,
 KEY ix_sale_invoice (invoiceid, saleid),
 KEY ix_sale_date (date),
 KEY ix_sale_barcode (barcode)
) ENGINE=InnoDB;
CREATE TABLE tempitems (
 invoiceid INT NOT NULL,
 barcode VARCHAR(15) NOT NULL,
 total INT NOT NULL DEFAULT 0,
 remain INT NOT NULL DEFAULT 0,
 PRIMARY KEY (invoiceid, barcode)
) ENGINE=InnoDB;
CREATE TABLE tempgrid (
 invoiceid INT NOT NULL,
 col1 VARCHAR(20) NOT NULL DEFAULT '',
 col2 VARCHAR(255) NOT NULL DEFAULT '',
 col3 VARCHAR(50) NOT NULL DEFAULT '',
 KEY ix_tempgrid_invoice (invoiceid)
) ENGINE=InnoDB;
CREATE TABLE invoicetaxes (
 invoiceid INT NOT NULL,
 barcode VARCHAR(15) NOT NULL DEFAULT '',
 taxid INT NOT NULL DEFAULT 0,
 taxname VARCHAR(150) NOT NULL DEFAULT '',
 total DOUBLE NOT NULL DEFAULT 0,
 units INT NOT NULL DEFAULT 0,
 refund INT NOT NULL DEFAULT 0,
 invoiceofferid INT NOT NULL DEFAULT 0,
 KEY ix_invoicetaxes_invoice (invoiceid, taxid),
 KEY ix_invoicetaxes_barcode (barcode)
) ENGINE=InnoDB;
CREATE TABLE invoiceoffer (
 invoiceofferid INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
 invoiceid INT NOT NULL DEFAULT 0,
 offerid INT NOT NULL DEFAULT 0,
 description VARCHAR(150) NOT NULL DEFAULT '',
 actualamount DOUBLE NOT NULL DEFAULT 0,
 reduction DOUBLE NOT NULL DEFAULT 0,
 refunded INT NOT NULL DEFAULT 0,
 units INT NOT NULL DEFAULT 1,
 KEY ix_invoiceoffer_invoice (invoiceid, offerid)
) ENGINE=InnoDB;
CREATE TABLE invoiceofferitems (
 invoiceofferid INT NOT NULL,
 groupno INT NOT NULL DEFAULT 0,
 barcode VARCHAR(15) NOT NULL DEFAULT '',
 actualamount DOUBLE NOT NULL DEFAULT 0,
 reduction DOUBLE NOT NULL DEFAULT 0,
 quantity INT NOT NULL DEFAULT 0,
 refunded INT NOT NULL DEFAULT 0,
 KEY ix_invoiceofferitems_offer (invoiceofferid),
 KEY ix_invoiceofferitems_barcode (barcode)
) ENGINE=InnoDB;
CREATE TABLE refund (
 invoiceid INT NOT NULL,
 kind INT NOT NULL DEFAULT 0,
 category VARCHAR(100) NOT NULL DEFAULT '',
 description VARCHAR(255) NOT NULL DEFAULT '',
 reference INT NOT NULL DEFAULT 0,
 staff VARCHAR(100) NOT NULL DEFAULT '',
 refundtime DATETIME NULL,
 units INT NOT NULL DEFAULT 0,
 amount DOUBLE NOT NULL DEFAULT 0,
 KEY ix_refund_invoice (invoiceid),
 KEY ix_refund_time (refundtime)
) ENGINE=InnoDB;
CREATE TABLE stockadd (
 addid INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
 invoiceid VARCHAR(100) NOT NULL DEFAULT '',
 itemcode INT NOT NULL DEFAULT 0,
 quantity INT NOT NULL DEFAULT 0,
 date DATE NULL,
 staff VARCHAR(100) NOT NULL DEFAULT '',
 expiredate DATE NULL,
 costprice DOUBLE NOT NULL DEFAULT 0,
 remove INT NOT NULL DEFAULT 0,
 expireqty INT NOT NULL DEFAULT 0,
 KEY ix_stockadd_item (itemcode),
 KEY ix_stockadd_date (date),
 KEY ix_stockadd_expire (remove, expiredate)
) ENGINE=InnoDB;
CREATE TABLE stockupdate (
 updateid INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
 itemcode INT NOT NULL DEFAULT 0,
 date DATE NULL,
 currentqty INT NOT NULL DEFAULT 0,
 newqty INT NOT NULL DEFAULT 0,
 difference INT NOT NULL DEFAULT 0,
 staff VARCHAR(100) NOT NULL DEFAULT '',
 KEY ix_stockupdate_item (itemcode),
 KEY ix_stockupdate_date (date)
) ENGINE=InnoDB;
CREATE TABLE wastereturn (
 id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
 type INT NOT NULL DEFAULT 0,
 barcode VARCHAR(15) NOT NULL DEFAULT '',
 quantity INT NOT NULL DEFAULT 0,
 costprice DOUBLE NOT NULL DEFAULT 0,
 unitprice DOUBLE NOT NULL DEFAULT 0,
 date DATETIME NULL,
 KEY ix_wastereturn_date (date, type)
) ENGINE=InnoDB;
CREATE TABLE paidinout (
 staff VARCHAR(100) NOT NULL DEFAULT '',
 date DATETIME NULL,
 amount DOUBLE NOT NULL DEFAULT 0,
 description VARCHAR(255) NOT NULL DEFAULT '',
 inoutstatus INT NOT NULL DEFAULT 0,
 KEY ix_paidinout_date (date)
) ENGINE=InnoDB;
CREATE TABLE paperallocation (
 invoiceid INT NOT NULL,
 date DATE NULL,
 total DOUBLE NOT NULL DEFAULT 0,
 dayextra INT NOT NULL DEFAULT 0 INVISIBLE,
 UNIQUE KEY ux_paperallocation_day (date, dayextra),
 KEY ix_paperallocation_date (date),
 KEY ix_paperallocation_invoice (invoiceid)
) ENGINE=InnoDB;
CREATE TABLE zreport (
 invoiceid INT NOT NULL,
 date DATETIME NULL,
 KEY ix_zreport_date (date),
 KEY ix_zreport_invoice (invoiceid, date)
) ENGINE=InnoDB;
/* A suspended sale's money, kept with its tempgrid rows so that the sale
   survives a restart of the program and can still be resumed. One row per
   suspended invoice, removed on resume. */
CREATE TABLE suspendedsale (
 invoiceid INT NOT NULL PRIMARY KEY,
 subtotal DOUBLE NOT NULL DEFAULT 0,
 nettotal DOUBLE NOT NULL DEFAULT 0,
 discountamount DOUBLE NOT NULL DEFAULT 0,
 cashpaid DOUBLE NOT NULL DEFAULT 0,
 couponpaid DOUBLE NOT NULL DEFAULT 0,
 card DOUBLE NOT NULL DEFAULT 0,
 layawayamount DOUBLE NOT NULL DEFAULT 0,
 cardcharge DOUBLE NOT NULL DEFAULT 0,
 cashback DOUBLE NOT NULL DEFAULT 0,
 tempcashback DOUBLE NOT NULL DEFAULT 0,
 offertotal DOUBLE NOT NULL DEFAULT 0,
 totaltax DOUBLE NOT NULL DEFAULT 0,
 salecustomerid INT NOT NULL DEFAULT 0,
 customercredit DOUBLE NOT NULL DEFAULT 0,
 customercreditlimit DOUBLE NOT NULL DEFAULT 0
) ENGINE=InnoDB;
/* Which till opened each invoice (the till's name from its own settings),
   so that each till finds its own unfinished and suspended sale. */
CREATE TABLE invoicetill (
 invoiceid INT NOT NULL PRIMARY KEY,
 till VARCHAR(64) NOT NULL DEFAULT '',
 KEY ix_invoicetill_till (till, invoiceid)
) ENGINE=InnoDB;
/* Report figures of past days, one row per day and group, in millionths
   of a pound (tax amounts exact), kept so that a month or a year of reports
   adds a few rows a day. A change to any row the reports read marks its day
   in daytotalstale (the triggers below), and the reports work a marked day
   out again from its rows before using it. Today is always read live. */
CREATE TABLE daytotalstale (
 date DATE NOT NULL PRIMARY KEY
) ENGINE=InnoDB;
CREATE TABLE daytotalinvoice (
 date DATE NOT NULL,
 staff VARCHAR(100) NOT NULL DEFAULT '',
 netunits BIGINT NOT NULL DEFAULT 0,
 net BIGINT NULL,
 ndiscount BIGINT NOT NULL DEFAULT 0,
 sdiscount BIGINT NULL,
 ncardcharge BIGINT NOT NULL DEFAULT 0,
 scardcharge BIGINT NULL,
 nrefund BIGINT NOT NULL DEFAULT 0,
 srefund BIGINT NULL,
 ncash BIGINT NOT NULL DEFAULT 0,
 scash BIGINT NULL,
 ncard BIGINT NOT NULL DEFAULT 0,
 scard BIGINT NULL,
 ncoupon BIGINT NOT NULL DEFAULT 0,
 scoupon BIGINT NULL,
 nlayaway BIGINT NOT NULL DEFAULT 0,
 slayaway BIGINT NULL,
 ncashback BIGINT NOT NULL DEFAULT 0,
 scashback BIGINT NULL,
 drawer BIGINT NULL,
 profitdiscount BIGINT NULL,
 PRIMARY KEY (date, staff)
) ENGINE=InnoDB;
CREATE TABLE daytotalsale (
 date DATE NOT NULL,
 category VARCHAR(100) NOT NULL DEFAULT '',
 voidcancel INT NOT NULL DEFAULT 0,
 n BIGINT NOT NULL DEFAULT 0,
 units BIGINT NULL,
 amount BIGINT NULL,
 profit BIGINT NULL,
 PRIMARY KEY (date, category, voidcancel)
) ENGINE=InnoDB;
CREATE TABLE daytotaltax (
 date DATE NOT NULL,
 taxname VARCHAR(150) NOT NULL DEFAULT '',
 amount DECIMAL(60,20) NULL,
 totalunits BIGINT NULL,
 PRIMARY KEY (date, taxname)
) ENGINE=InnoDB;
CREATE TABLE daytotalother (
 date DATE NOT NULL,
 what VARCHAR(16) NOT NULL,
 n BIGINT NOT NULL DEFAULT 0,
 amount BIGINT NULL,
 PRIMARY KEY (date, what)
) ENGINE=InnoDB;
CREATE TRIGGER daytotals_invoice_ai AFTER INSERT ON invoice FOR EACH ROW
 INSERT IGNORE INTO daytotalstale (date) SELECT NEW.date FROM DUAL WHERE NEW.date IS NOT NULL;
CREATE TRIGGER daytotals_invoice_au AFTER UPDATE ON invoice FOR EACH ROW
 INSERT IGNORE INTO daytotalstale (date) SELECT OLD.date FROM DUAL WHERE OLD.date IS NOT NULL UNION SELECT NEW.date FROM DUAL WHERE NEW.date IS NOT NULL;
CREATE TRIGGER daytotals_invoice_ad AFTER DELETE ON invoice FOR EACH ROW
 INSERT IGNORE INTO daytotalstale (date) SELECT OLD.date FROM DUAL WHERE OLD.date IS NOT NULL;
CREATE TRIGGER daytotals_sale_ai AFTER INSERT ON sale FOR EACH ROW
 INSERT IGNORE INTO daytotalstale (date) SELECT NEW.date FROM DUAL WHERE NEW.date IS NOT NULL;
CREATE TRIGGER daytotals_sale_au AFTER UPDATE ON sale FOR EACH ROW
 INSERT IGNORE INTO daytotalstale (date) SELECT OLD.date FROM DUAL WHERE OLD.date IS NOT NULL UNION SELECT NEW.date FROM DUAL WHERE NEW.date IS NOT NULL;
CREATE TRIGGER daytotals_sale_ad AFTER DELETE ON sale FOR EACH ROW
 INSERT IGNORE INTO daytotalstale (date) SELECT OLD.date FROM DUAL WHERE OLD.date IS NOT NULL;
CREATE TRIGGER daytotals_paperallocation_ai AFTER INSERT ON paperallocation FOR EACH ROW
 INSERT IGNORE INTO daytotalstale (date) SELECT NEW.date FROM DUAL WHERE NEW.date IS NOT NULL;
CREATE TRIGGER daytotals_paperallocation_au AFTER UPDATE ON paperallocation FOR EACH ROW
 INSERT IGNORE INTO daytotalstale (date) SELECT OLD.date FROM DUAL WHERE OLD.date IS NOT NULL UNION SELECT NEW.date FROM DUAL WHERE NEW.date IS NOT NULL;
CREATE TRIGGER daytotals_paperallocation_ad AFTER DELETE ON paperallocation FOR EACH ROW
 INSERT IGNORE INTO daytotalstale (date) SELECT OLD.date FROM DUAL WHERE OLD.date IS NOT NULL;
CREATE TRIGGER daytotals_wastereturn_ai AFTER INSERT ON wastereturn FOR EACH ROW
 INSERT IGNORE INTO daytotalstale (date) SELECT DATE(NEW.date) FROM DUAL WHERE NEW.date IS NOT NULL;
CREATE TRIGGER daytotals_wastereturn_au AFTER UPDATE ON wastereturn FOR EACH ROW
 INSERT IGNORE INTO daytotalstale (date) SELECT DATE(OLD.date) FROM DUAL WHERE OLD.date IS NOT NULL UNION SELECT DATE(NEW.date) FROM DUAL WHERE NEW.date IS NOT NULL;
CREATE TRIGGER daytotals_wastereturn_ad AFTER DELETE ON wastereturn FOR EACH ROW
 INSERT IGNORE INTO daytotalstale (date) SELECT DATE(OLD.date) FROM DUAL WHERE OLD.date IS NOT NULL;
CREATE TRIGGER daytotals_paidinout_ai AFTER INSERT ON paidinout FOR EACH ROW
 INSERT IGNORE INTO daytotalstale (date) SELECT DATE(NEW.date) FROM DUAL WHERE NEW.date IS NOT NULL;
CREATE TRIGGER daytotals_paidinout_au AFTER UPDATE ON paidinout FOR EACH ROW
 INSERT IGNORE INTO daytotalstale (date) SELECT DATE(OLD.date) FROM DUAL WHERE OLD.date IS NOT NULL UNION SELECT DATE(NEW.date) FROM DUAL WHERE NEW.date IS NOT NULL;
CREATE TRIGGER daytotals_paidinout_ad AFTER DELETE ON paidinout FOR EACH ROW
 INSERT IGNORE INTO daytotalstale (date) SELECT DATE(OLD.date) FROM DUAL WHERE OLD.date IS NOT NULL;
CREATE TRIGGER daytotals_invoicetaxes_ai AFTER INSERT ON invoicetaxes FOR EACH ROW
 INSERT IGNORE INTO daytotalstale (date) SELECT date FROM invoice WHERE invoiceid = NEW.invoiceid AND date IS NOT NULL;
CREATE TRIGGER daytotals_invoicetaxes_au AFTER UPDATE ON invoicetaxes FOR EACH ROW
 INSERT IGNORE INTO daytotalstale (date) SELECT date FROM invoice WHERE invoiceid IN (OLD.invoiceid, NEW.invoiceid) AND date IS NOT NULL;
CREATE TRIGGER daytotals_invoicetaxes_ad AFTER DELETE ON invoicetaxes FOR EACH ROW
 INSERT IGNORE INTO daytotalstale (date) SELECT date FROM invoice WHERE invoiceid = OLD.invoiceid AND date IS NOT NULL;
CREATE TRIGGER daytotals_invoiceoffer_ai AFTER INSERT ON invoiceoffer FOR EACH ROW
 INSERT IGNORE INTO daytotalstale (date) SELECT date FROM invoice WHERE invoiceid = NEW.invoiceid AND date IS NOT NULL;
CREATE TRIGGER daytotals_invoiceoffer_au AFTER UPDATE ON invoiceoffer FOR EACH ROW
 INSERT IGNORE INTO daytotalstale (date) SELECT date FROM invoice WHERE invoiceid IN (OLD.invoiceid, NEW.invoiceid) AND date IS NOT NULL;
CREATE TRIGGER daytotals_invoiceoffer_ad AFTER DELETE ON invoiceoffer FOR EACH ROW
 INSERT IGNORE INTO daytotalstale (date) SELECT date FROM invoice WHERE invoiceid = OLD.invoiceid AND date IS NOT NULL;
End Of File
